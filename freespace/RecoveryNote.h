#pragma once
#include "freespace/Recovery.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

// What settling interrupted runs did over several exports, and the sentence that tells the user:
// how many results were recorded, how many messages the mail client did not answer for, and
// which exports could not be settled (used by another task, gone, or not writable). Messages
// left pending and exports left alone are logged.
class RecoveryNote {
public:
    // One export's settlement. One that needed nothing, or whose ledger cannot be read (the plan
    // tells that), adds nothing.
    void add(const QString& root, const Cleanup::Recovery& recovery);
    // One export of a run known to be cut short, whose results now recorded are `recorded`
    // (those settling wrote included).
    void addCut(const QString& root, const Cleanup::Recovery& recovery, int recorded);
    // The record of a run cut short could not be read whole; `where` is where it lies now.
    void addUnreadRecord(const QString& where);

    // Every message has its result and no export was left alone.
    bool complete() const { return pending_ == 0 && blocked_.empty(); }
    // None when no interrupted run was found.
    std::optional<QString> text() const;

private:
    // Notes what settling left: false when the export was left alone.
    bool noteLeft(const QString& root, const Cleanup::Recovery& recovery);

    bool happened_ = false;
    int settled_ = 0;
    int pending_ = 0;
    std::map<Cleanup::Blocked, QStringList> blocked_;
    QString unreadRecord_;
};
