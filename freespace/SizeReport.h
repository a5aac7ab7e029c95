#pragma once
#include <QList>
#include <QString>

#include <optional>

// How much room one account of the mail client takes, by folder and by category, from the
// engine's "size-report" mode: attachments are measured exactly, bodies estimated as the number
// of messages times a mean body size that the engine takes from a sample.
namespace SizeReport {

struct Row {
    QString name;
    qint64 count = 0; // messages
    qint64 bytes = 0; // estimated size
    const QString& id() const { return name; }
    bool operator==(const Row&) const = default;
};

struct Result {
    QList<Row> folders;    // folders holding messages, largest first
    QList<Row> categories; // every category, largest first; they overlap
    Row total;             // the sum over `folders`, named ""
    qint64 meanBody = 30000;
    bool overlapping = false; // a Gmail-style folder: one message may count under several
    bool operator==(const Result&) const = default;
};

// Runs the engine blocking (never on the main thread) for `account`, writing its progress to
// `progressFile` when that is not empty. None when the engine did not answer "OK" or its report
// could not be read. The report file, made private in the user's temporary folder, is removed
// whatever happens.
std::optional<Result> measure(const QString& account, const QString& progressFile = {});

// The progress file's "P", done, total as a fraction from 0 to 1; none when the file cannot be
// read or does not hold such a record with a total above 0.
std::optional<double> fraction(const QString& file);

// The engine's report: "F", "C" and "M" lines (other and short lines are skipped). Numbers
// that do not fit 64 bits, and estimates whose product or sum would not, stop at the limit.
Result parse(const QString& text);

} // namespace SizeReport
