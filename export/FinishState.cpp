/*
 * Converts the record of a half-finished export to JSON and back. Reading is all or nothing: a
 * missing, mistyped or out-of-range field rejects the whole record, so a resumed run never acts on
 * a partly filled one. Both directions take the step names from one function.
 */
#include "export/FinishState.h"

#include "export/JsonText.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>

namespace {

// These words are stored in saved records, so changing one makes older records unreadable.
const char* stepText(FinishState::Step step) {
    switch (step) {
    case FinishState::Step::chosen:
        return "chosen";
    case FinishState::Step::renamed:
        return "renamed";
    case FinishState::Step::recording:
        return "recording";
    }
    // Reached only by a value outside the enum.
    return "chosen";
}

std::optional<FinishState::Step> stepOf(const QString& text) {
    for (const auto step :
         {FinishState::Step::chosen, FinishState::Step::renamed, FinishState::Step::recording})
        if (text == QLatin1String(stepText(step))) return step;
    return std::nullopt;
}

// A whole, non-negative JSON number.
std::optional<qint64> count(const QJsonValue& value) {
    if (!value.isDouble()) return std::nullopt;
    const double d = value.toDouble();
    // JSON numbers are doubles, which hold whole numbers exactly up to 2^53, about 9.007e15; the
    // limit stays just below that. 3.0 is accepted, while 3.5 and -1 are not.
    if (!std::isfinite(d) || d < 0 || d > 9.0e15 || d != std::floor(d)) return std::nullopt;
    return qint64(d);
}

} // namespace

QJsonObject FinishState::toJson() const {
    QJsonObject o;
    o.insert("step", stepText(step));
    o.insert("dest", dest);
    o.insert("ok", ok);
    o.insert("partial", partial);
    o.insert("files", files);
    o.insert("bytes", double(bytes));
    o.insert("invalid", invalid);
    o.insert("unaccounted", unaccounted);
    // Left out when empty; fromJson reads a missing key as an empty list.
    if (!accounts.isEmpty()) o.insert("accounts", QJsonArray::fromStringList(accounts));
    o.insert("historyAt", double(historyAt));
    o.insert("exportsAt", double(exportsAt));
    return o;
}

std::optional<FinishState> FinishState::fromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject o = value.toObject();
    FinishState f;
    const auto step = stepOf(o.value("step").toString());
    if (!step || !o.value("dest").isString() || !o.value("ok").isBool() ||
        !o.value("partial").isBool())
        return std::nullopt;
    f.step = *step;
    f.dest = o.value("dest").toString();
    if (f.dest.isEmpty()) return std::nullopt;
    f.ok = o.value("ok").toBool();
    f.partial = o.value("partial").toBool();
    // Pairs each key with the field it fills, so the loop applies the same check to all three. A
    // missing key is not a number and ends in none.
    const std::pair<const char*, qint64*> wide[] = {
        {"bytes", &f.bytes}, {"historyAt", &f.historyAt}, {"exportsAt", &f.exportsAt}};
    for (const auto& [key, field] : wide) {
        const auto n = count(o.value(key));
        if (!n) return std::nullopt;
        *field = *n;
    }
    const std::pair<const char*, int*> narrow[] = {
        {"files", &f.files}, {"invalid", &f.invalid}, {"unaccounted", &f.unaccounted}};
    for (const auto& [key, field] : narrow) {
        const auto n = count(o.value(key));
        // These fields are int, so a count above INT_MAX is refused before the narrowing cast.
        if (!n || *n > INT_MAX) return std::nullopt;
        *field = int(*n);
    }
    // Optional, but when present it must be an array of strings.
    if (o.contains("accounts")) {
        const auto accounts = stringList(o.value("accounts"));
        if (!accounts) return std::nullopt;
        f.accounts = *accounts;
    }
    return f;
}
