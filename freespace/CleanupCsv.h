#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>

#include <functional>
#include <optional>

// The one CSV dialect of the free-space files: writers quote every field, readers take any mix
// of quoted and unquoted fields. Parsing goes by code points, so a field that begins with a
// combining mark keeps its opening quote; CR LF counts as one line end.
namespace Cleanup {

// Every field quoted, inner quotes doubled, joined by commas; no line end.
QString csvLine(const QStringList& fields);

// Parses a whole text into records; a quoted field may span lines (a CR LF inside it is kept).
// Blank lines give no record; outside quotes CR LF ends a line like LF and a lone CR is dropped.
QList<QStringList> csvParse(QStringView text);

// The fields of one record as views, valid while the parsed text and the record live: a field
// that is one piece of the text is seen in place; only one put together from several pieces (a
// doubled quote, a quoted part beside an unquoted one) is made as a text of its own. Reused from
// record to record, it costs no allocation once it has grown to the width of the file's rows.
class CsvRecord {
public:
    qsizetype size() const { return fields_.size(); }
    QStringView operator[](qsizetype i) const { return fields_[i]; }
    QStringList toList() const;

private:
    friend class CsvParser;
    QVarLengthArray<QStringView, 16> fields_;
    QList<QString> made_; // the texts of the fields that are not one piece of the text
};

// Hands each record of a whole text to `record` in order, as csvParse reads them.
void csvForEachRecord(QStringView text, const std::function<void(const CsvRecord&)>& record);

// The record of one physical line (a text without line feeds) into `record`; false, and
// `record` left undefined, for a blank line.
bool csvParseLine(QStringView line, CsvRecord& record);
std::optional<QStringList> csvParseLine(QStringView line);

// One record per physical line (empty lines dropped), so a torn line damages only itself.
QList<QStringList> csvParseLines(QStringView text);

} // namespace Cleanup
