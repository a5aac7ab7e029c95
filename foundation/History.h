#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <functional>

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

// Every readable line, oldest first; export roots follow recorded moves.
QList<HistoryEvent> read();

// The same events one at a time, oldest first, the file streamed line by line: memory follows
// the longest line, not the file. Lines before byte `from` are left out.
void forEach(const std::function<void(const HistoryEvent&)>& visit, qint64 from = 0);

// Local time as "yyyy-MM-dd HH:mm".
QString stamp();
QString stampOf(const QDateTime& date);

} // namespace History
