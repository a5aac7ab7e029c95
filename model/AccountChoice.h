#pragma once
#include <QSet>
#include <QString>
#include <QStringList>

// The accounts offered before a scan and which of them start chosen.
namespace AccountChoice {

// accounts.txt: one name a line, kept as written; blank lines are no accounts; a missing or
// unreadable file has none.
QStringList read(const QString& path);

// The names of `saved` (the last choice, joined with "|") that are still offered; when none
// are, every name of up to three, and none of four or more.
QSet<QString> preselect(const QStringList& names, const QString& saved);

} // namespace AccountChoice
