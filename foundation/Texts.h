#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <utility>

// The built-in text table: every text that screens, alerts, notifications and the history show,
// looked up by key. Its data is texts.tsv, compiled into the program.
namespace Texts {

struct Entry {
    QString key;
    QString text;
};

// The table in its fixed order. Built on first use, which the entry point makes happen before
// any other thread starts; read-only afterwards, so lookups need no lock.
const QList<Entry>& entries();

// Reads the data file: a header line, then "key TAB text TAB review" lines. In a text, "\n"
// stands for a line feed and "\\" for a backslash. Lines without a key and a TAB are skipped;
// a repeated key keeps its first text.
QList<Entry> parse(const QByteArray& data);

} // namespace Texts

// Placeholder name and value, replaced in the order given.
using TextArgs = QList<std::pair<QString, QString>>;

// The table from key to text.
const QHash<QString, QString>& STR();

// The text for `key` with every "{name}" of `args` replaced, one argument after the other, so a
// value holding a later placeholder is replaced too. A key missing from the table gives the key
// itself; a placeholder without an argument stays as it is.
QString AT(const QString& key, const TextArgs& args = {});
