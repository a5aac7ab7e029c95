#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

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

// The texts of the fields read last: a field that repeats one of them shares its text, so a
// large file whose rows repeat batch, time, account or a message's fields stays small in memory.
class RecentFields {
public:
    QString make(QStringView text);

private:
    QHash<QStringView, QString> texts_; // keys point into their own values
    QList<QStringView> order_;          // oldest first, from next_ on
    qsizetype next_ = 0;
};

// The record of one physical line (a text without line feeds); none for a blank line.
std::optional<QStringList> csvParseLine(QStringView line, RecentFields* recent = nullptr);

// One record per physical line (empty lines dropped), so a torn line damages only itself.
QList<QStringList> csvParseLines(QStringView text);

} // namespace Cleanup
