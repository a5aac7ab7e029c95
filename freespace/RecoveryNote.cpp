/*
 * Gathers the outcome of settling, export by export, into running totals and turns them into text
 * on request. add() and addCut() both go through noteLeft(), which either files the export under
 * its blocking reason or counts its unanswered messages. text() only reads the totals.
 */
#include "freespace/RecoveryNote.h"

#include "foundation/Log.h"
#include "foundation/Texts.h"
#include "freespace/CleanupModel.h"

void RecoveryNote::add(const QString& root, const Cleanup::Recovery& r) {
    if (!r.needed || r.blocked == Cleanup::Blocked::unreadableLedger) return;
    happened_ = true;
    if (noteLeft(root, r)) settled_ += r.settled;
}

// `recorded` already includes r.settled, so it is added instead of it: 2 settled out of 5 recorded
// adds 5, not 7. It counts even for a blocked export, as those results are already written.
void RecoveryNote::addCut(const QString& root, const Cleanup::Recovery& r, int recorded) {
    happened_ = true;
    noteLeft(root, r);
    settled_ += recorded;
}

void RecoveryNote::addUnreadRecord(const QString& where) {
    happened_ = true;
    unreadRecord_ = where;
    Log::i(QStringLiteral("free space · evidența unei rulări întrerupte nu a putut fi citită: ") +
           where);
}

bool RecoveryNote::noteLeft(const QString& root, const Cleanup::Recovery& r) {
    if (r.blocked == Cleanup::Blocked::unreadableLedger) return false;
    if (r.blocked != Cleanup::Blocked::none) {
        blocked_[r.blocked].append(root);
        Log::i(QStringLiteral("free space · recuperare amânată: ") + root +
               QStringLiteral(" (exportul este folosit de altă operație sau nu poate fi scris)"));
        return false;
    }
    // A blocked export has returned by now, so the `left` that settle() gives it never reaches
    // pending_.
    if (r.left > 0) {
        pending_ += r.left;
        Log::i(QStringLiteral("free space · recuperare incompletă: ") + root +
               QStringLiteral(" · ") + QString::number(r.left) +
               QStringLiteral(" mesaje rămân în așteptare (Outlook nu a răspuns)"));
    }
    return true;
}

std::optional<QString> RecoveryNote::text() const {
    // Tests the flag, not the totals: an interrupted run that settled nothing still gets its
    // sentence.
    if (!happened_) return std::nullopt;
    const TextArgs args{{QStringLiteral("n"), CleanupModel::number(settled_)},
                        {QStringLiteral("p"), CleanupModel::number(pending_)}};
    QStringList parts;
    if (!unreadRecord_.isEmpty())
        parts.append(AT(QStringLiteral("cl.recovered.unread"),
                        {{QStringLiteral("p"), CleanupModel::displayPath(unreadRecord_)}}));
    // A count of nothing says nothing when the record could not tell what the run did.
    if (settled_ > 0 || pending_ > 0 || (blocked_.empty() && unreadRecord_.isEmpty()))
        parts.append(pending_ > 0
                         ? AT(QStringLiteral("cl.recovered.pending"), args)
                         : STR()
                               .value(QStringLiteral("cl.recovered"), QStringLiteral("{n}"))
                               .replace(QStringLiteral("{n}"), CleanupModel::number(settled_)));
    // One part for each reason, naming its exports together; the map's key order keeps the parts
    // in the same order whichever export came first.
    for (const auto& [why, held] : blocked_)
        parts.append(CleanupModel::blockedText(QStringLiteral("cl.recovered"), why, held));
    return parts.join(u' ');
}
