#pragma once
#include <QString>
#include <QStringList>

class Mailbox;

// "silent": labels the new messages of the enabled rules of config.tsv, records the run
// (runs.tsv, history, "lastAuto") and answers "OK" TAB the messages labeled, or "ERR" TAB
// "no-config" when no enabled rule names a folder of the mailbox.
QString silentMode(const QStringList& arguments);

// "recover": takes back the labels of the folder a cut-short run was labeling and answers "OK"
// TAB the messages put back. The rule stays pending.
QString recoverMode(const QStringList& arguments);

// Undoes the journal of a run cut short and notes it in the history ("warn" "recovered" with the
// folder); answers the messages put back. Nothing without a journal.
qint64 undoLeftover(Mailbox& box);
