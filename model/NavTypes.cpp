/*
 * Converts tabs, modes and about sections to their stored texts and back. One table for each enum
 * serves both directions, so the two cannot drift apart, but changing a text changes what is read
 * back from stored values.
 */
#include "model/NavTypes.h"

#include "foundation/EnumText.h"

namespace {

constexpr EnumTexts<NavTab, 6> tabTexts{{
    {NavTab::scan, "scan"},
    {NavTab::automation, "automation"},
    {NavTab::exportTab, "export"},
    {NavTab::cleanup, "cleanup"},
    {NavTab::history, "history"},
    {NavTab::about, "about"},
}};

constexpr EnumTexts<AppMode, 3> modeTexts{{
    {AppMode::standard, "standard"},
    {AppMode::advanced, "advanced"},
    {AppMode::pro, "pro"},
}};

// The order of these rows is the order allAboutSections returns.
constexpr EnumTexts<AboutSection, 4> sectionNames{{
    {AboutSection::dovane, "dovane"},
    {AboutSection::access, "access"},
    {AboutSection::privacy, "privacy"},
    {AboutSection::advanced, "advanced"},
}};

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

QString rawValue(AboutSection section) {
    return textOf(sectionNames, section);
}

std::optional<AboutSection> aboutSectionFromRaw(const QString& raw) {
    return valueOf(sectionNames, raw);
}

QList<AboutSection> allAboutSections() {
    QList<AboutSection> out;
    for (const auto& [section, name] : sectionNames)
        out << section;
    return out;
}

// AboutSection::privacy gives "ab.s.privacy", so changing a name in the table changes the text key
// too.
QString key(AboutSection section) {
    return QStringLiteral("ab.s.") + rawValue(section);
}
