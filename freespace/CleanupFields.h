#pragma once
#include "export/ExportManifest.h"
#include "freespace/CleanupRecords.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The free-space files' names, headers, and each record as its list of field texts.
namespace Cleanup {

inline const QString& metaFile = ExportManifest::metaFile;
inline const QString& manifestFile = ExportManifest::manifestFile;
inline const QString ledgerFile = QStringLiteral("DELETED.csv");
inline const QString walFile = QStringLiteral(".dovane-delete.wal");
inline const QString engineMetaFile = QStringLiteral(".dovane-meta.tsv");

const QStringList& metaHeader();
const QStringList& ledgerHeader();

// A compact JSON array of strings; "[]" for none.
QString categoriesJSON(const QStringList& categories);
// The strings of a JSON array holding only strings; nothing for any other text.
QStringList categoriesFrom(const QString& text);

// The 11 columns of MANIFEST-META.csv, and back (none with fewer than 11 texts). The flag, like
// every count in these files, is ASCII digits only: a sign makes it unusable (0).
QStringList metaFields(const Meta& meta);
std::optional<Meta> metaFrom(const QStringList& fields);

// The 16 columns of DELETED.csv, and back (none with fewer than 16 texts or an unknown status).
QStringList ledgerFields(const LedgerRow& row);
std::optional<LedgerRow> ledgerFrom(const QStringList& fields);

// "yyyy-MM-dd HH:mm:ss" in local time, and back (none when the text is not exactly that).
QString stamp(const QDateTime& date = QDateTime::currentDateTime());
std::optional<QDateTime> parseStamp(const QString& text);

} // namespace Cleanup
