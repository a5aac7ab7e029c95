#pragma once
#include "export/ExportManifest.h"
#include "export/Reconcile.h"
#include "freespace/CleanupCsv.h"
#include "freespace/CleanupRecords.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The free-space files' names, headers, and each record as its list of field texts.
namespace Cleanup {

inline const QString& metaFile = ExportManifest::metaFile;
inline const QString& manifestFile = ExportManifest::manifestFile;
inline const QString ledgerFile = QStringLiteral("DELETED.csv");
inline const QString walFile = QStringLiteral(".dovane-delete.wal");
inline const QString& engineMetaFile = Reconcile::engineMetaFile;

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

// Builds the records of one file's lines, one line after another, as metaFrom and ledgerFrom
// do. Texts that repeat from row to row (batch, time, account, folder, categories) share one
// copy, and in a ledger so do a message's texts in rows written close together (its pending and
// final rows), so a long file costs memory for what it says, not for every line that says it.
class FieldReader {
public:
    std::optional<Meta> meta(const CsvRecord& fields);
    std::optional<LedgerRow> ledgerRow(const CsvRecord& fields);
    // The row of a line written over `row`, which holds an earlier row of the same message or
    // none: its texts that the line repeats stay shared. False, `row` untouched, when the line
    // is no complete row.
    bool ledgerRowOver(const CsvRecord& fields, LedgerRow& row);

private:
    // Keys view the characters of their own values.
    struct Categories {
        QString json;
        QStringList list;
    };
    QString repeated(QStringView text);
    QString recent(QStringView text);
    QStringList categories(QStringView json);

    QHash<QStringView, QString> repeated_;
    QHash<QStringView, QString> recent_; // started afresh when full: bounded memory
    QHash<QStringView, Categories> categories_;
};

// "yyyy-MM-dd HH:mm:ss" in local time, and back (none when the text is not exactly that).
QString stamp(const QDateTime& date = QDateTime::currentDateTime());
std::optional<QDateTime> parseStamp(const QString& text);

} // namespace Cleanup
