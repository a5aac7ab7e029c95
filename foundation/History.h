#pragma once
#include "foundation/ExportLocations.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <string_view>

// One line of history.tsv. Every construction makes a new id, so two reads of one line differ.
struct HistoryEvent {
    HistoryEvent(QString ts, QString type, QString a, QString b, QString c = {}, QString d = {});

    QUuid id;
    QString ts;
    QString type;
    QString a;
    QString b;
    QString c; // for export events the export root, at its current location
    QString d; // the account text
};

// One row of the history views.
struct HistRow {
    QString ts;
    int kind = 0; // 1 labeling, 2 export, 3 scan, 4 warning, 5 free space
    QString text;
    bool ok = false;
    QString loc;
    QString revealPath;
    int status = 0; // 0 none, 1 finished, 2 interrupted, 3 canceled
    QString acc;

    QString id() const; // ts "|" kind "|" text
};

// history.tsv: the append-only record of what the program and the engine did.
namespace History {

// Appends one line. Every value is cleaned of TABs and line breaks. False when it was not
// written.
bool append(const QString& type, const QString& a = {}, const QString& b = {},
            const QString& c = {}, const QString& account = {});

// Every readable line, oldest first; export roots follow recorded moves. It holds the whole
// file: for small files and tests; the program reads through forEach() or essentials().
QList<HistoryEvent> read();

// The records of one stored line: the fields of each event it holds, in order (a stray line
// break inside a stored line splits it into several). What read() leaves out is left out here:
// invalid UTF-8, rows with an overlong field and rows of fewer than 2 fields.
QList<QStringList> recordsOf(std::string_view line);

// Where export roots are now; the table of recorded moves is read once, when first needed.
class Places {
public:
    Places() = default;
    explicit Places(ExportLocations::Table table) : table_(std::move(table)) {}
    QString current(const QString& root);

private:
    std::optional<ExportLocations::Table> table_;
};

// The event of a record; for exports the root follows the recorded moves.
HistoryEvent eventOf(const QStringList& fields, Places& places);

// The same events one at a time, oldest first, the file streamed line by line: memory follows
// the longest line, not the file. Lines before byte `from` are left out.
void forEach(const std::function<void(const HistoryEvent&)>& visit, qint64 from = 0);

// Bounds of essentials().
constexpr qsizetype keptExportRoots = 10000;
constexpr qsizetype keptWarnings = 1000;
constexpr qsizetype keptRecent = 14;

// The events the status is built from, oldest first, the file streamed: for each export root
// (as read) its newest "export" or "exportBad" event, of the keptExportRoots roots exported last;
// the "warn" events since the last "apply" or "auto", the newest of each kind and value, of the
// keptWarnings seen last; and the last keptRecent events. Memory follows these bounds, not the
// file.
QList<HistoryEvent> essentials();

// Local time as "yyyy-MM-dd HH:mm".
QString stamp();
QString stampOf(const QDateTime& date);

} // namespace History
