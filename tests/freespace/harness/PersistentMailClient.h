#pragma once
// The in-memory mail client of the engine-side tests, kept in a small file as well: the file is
// rewritten whole after every change (every single message a batch moves, imports or purges),
// so a process killed in the middle of a batch leaves the mail client exactly as far as it got,
// and the test reads it back. It can also end the process in the middle of a call, after a
// chosen number of that call's messages, and leave existence questions unanswered.
#include "tests/freespace/FakeMailClient.h"

#include <QHash>
#include <QString>

#include <optional>

namespace crash {

class PersistentMailClient final : public FakeMailClient {
public:
    // Reads the state from `stateFile` when it exists.
    explicit PersistentMailClient(QString stateFile);

    // Rewrites the state file whole (a new file renamed over the old one).
    bool save() const;

    // The n-th call (from 1) of the operation `call` ("deleteBatch", "existsBatch", "moveBack",
    // "importMessages", "purgeBatch", ...) ends the process once `after` of its messages were
    // handled (0: on entering it; the call's size: just before it returns).
    struct Death {
        QString call;
        int occurrence = 1;
        int after = 0;
    };
    std::optional<Death> death;
    bool answersExistence = true; // false: every existence question goes unanswered

    QSet<QString> identityMatchesBatch(const QList<Cleanup::Meta>& metas) override;
    void deleteBatch(const QStringList& outlookIDs) override;
    QHash<QString, Cleanup::ContentCheck>
    contentCheck(const QList<Cleanup::ContentItem>& items) override;
    std::optional<QSet<QString>> existsBatch(const QStringList& outlookIDs) override;
    std::optional<QSet<QString>> presentIdentities(const QList<Cleanup::LedgerRow>& rows) override;
    QHash<QString, QString> importMessages(const QList<Cleanup::ImportItem>& items) override;
    QSet<QString> verifyImported(const QList<Cleanup::VerifyItem>& items) override;
    QHash<QString, QString> moveBack(const QList<Cleanup::LedgerRow>& rows) override;
    std::optional<QSet<QString>> purgeBatch(const QList<Cleanup::Meta>& metas) override;

private:
    // Counts a call of `call`: after how many messages it must end the process, or -1.
    int enter(const QString& call);
    // Kept after one message, and the end of the process when that is where it must end.
    void handled(int count, int dieAfter);

    QString stateFile_;
    QHash<QString, int> calls_;
};

} // namespace crash
