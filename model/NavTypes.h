#pragma once
#include <QList>
#include <QString>

#include <optional>

// The values that decide what the main window shows.

// The screen of the run flows.
enum class Step {
    home,
    pickAccounts,
    scanning,
    ready,
    applying,
    done,
    exportPick,
    exportWhere,
    exporting,
    exportDone,
    exportPaused,
    working
};

// The six tabs, in the tab bar's order.
enum class NavTab { scan, automation, exportTab, cleanup, history, about };

// The sub-pages of a tab.
enum class HomePage { main, activity, categories, schedule, diagnosis };

// The working modes; each shows more of the same functions.
enum class AppMode { standard, advanced, pro };

// The tabs of the pro side panel of the label choice.
enum class ProTab { preview, log };

// The sections of the about tab; `dovane` is shown first.
enum class AboutSection { dovane, access, privacy, advanced };

// Stored texts: "scan", "automation", "export", "cleanup", "history", "about".
QString rawValue(NavTab tab);
std::optional<NavTab> navTabFromRaw(const QString& raw);

// Stored texts: "standard", "advanced", "pro".
QString rawValue(AppMode mode);
std::optional<AppMode> appModeFromRaw(const QString& raw);

// Stored texts: "dovane", "access", "privacy", "advanced".
QString rawValue(AboutSection section);
std::optional<AboutSection> aboutSectionFromRaw(const QString& raw);
// Every section, in the order they are listed.
QList<AboutSection> allAboutSections();

// The section's text key, "ab.s." followed by its name.
QString key(AboutSection section);
