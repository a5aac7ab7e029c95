#pragma once
#include <QString>
#include <QStringList>

// The modes of the export choice and run. Arguments are those after the mode word.

// What they answer when they cannot go on; a detail may follow after a TAB.
inline const QString kExportOther = QStringLiteral("ERR\tother");

// "years": progress file, years.tsv, years-spec.tsv.
QString yearsMode(const QStringList& arguments);
// "estimate": progress file, year range, export.tsv.
QString estimateMode(const QStringList& arguments);

// "export" and "export-cat": progress file, staging root, year range, export.tsv, saves left.
QString exportMode(const QStringList& arguments);
QString exportCatMode(const QStringList& arguments);
