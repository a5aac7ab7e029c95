#include "model/NavTypes.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<NavTab, const char*>, 6> tabTexts{{
    {NavTab::scan, "scan"},
    {NavTab::automation, "automation"},
    {NavTab::exportTab, "export"},
    {NavTab::cleanup, "cleanup"},
    {NavTab::history, "history"},
    {NavTab::about, "about"},
}};

constexpr std::array<std::pair<AppMode, const char*>, 3> modeTexts{{
    {AppMode::standard, "standard"},
    {AppMode::advanced, "advanced"},
    {AppMode::pro, "pro"},
}};

constexpr std::array<std::pair<AboutSection, const char*>, 4> sectionNames{{
    {AboutSection::dovane, "dovane"},
    {AboutSection::access, "access"},
    {AboutSection::privacy, "privacy"},
    {AboutSection::advanced, "advanced"},
}};

template <class E, std::size_t N>
QString textOf(const std::array<std::pair<E, const char*>, N>& table, E value) {
    for (const auto& [v, text] : table)
        if (v == value) return QString::fromLatin1(text);
    return {};
}

template <class E, std::size_t N>
std::optional<E> valueOf(const std::array<std::pair<E, const char*>, N>& table,
                         const QString& raw) {
    for (const auto& [v, text] : table)
        if (raw == QLatin1String(text)) return v;
    return std::nullopt;
}

} // namespace

QString rawValue(NavTab tab) {
    return textOf(tabTexts, tab);
}

std::optional<NavTab> navTabFromRaw(const QString& raw) {
    return valueOf(tabTexts, raw);
}

QString rawValue(AppMode mode) {
    return textOf(modeTexts, mode);
}

std::optional<AppMode> appModeFromRaw(const QString& raw) {
    return valueOf(modeTexts, raw);
}

QString key(AboutSection section) {
    return QStringLiteral("ab.s.") + textOf(sectionNames, section);
}
