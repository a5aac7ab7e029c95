/*
 * Converts between enumeration values and their stored texts by scanning one table from the front,
 * so the first match wins if an entry is repeated.
 */
#pragma once
#include <QString>

#include <array>
#include <optional>
#include <utility>

// The stored texts of an enumeration, as one table read both ways.
template <class E, std::size_t N> using EnumTexts = std::array<std::pair<E, const char*>, N>;

template <class E, std::size_t N> QString textOf(const EnumTexts<E, N>& table, E value) {
    for (const auto& [v, text] : table)
        if (v == value) return QString::fromLatin1(text);
    return {};
}

template <class E, std::size_t N>
std::optional<E> valueOf(const EnumTexts<E, N>& table, QStringView raw) {
    // The comparison is exact, including case; an unknown text gives no value rather than a
    // default.
    for (const auto& [v, text] : table)
        if (raw == QLatin1String(text)) return v;
    return std::nullopt;
}
