#pragma once
// Stands between a removal run and the mail client and checks the write-ahead rule at every
// removal request: each message named must have, in what was synced to disk by then, a pending
// latest row in the export's DELETED.csv and an undecided intent of the same batch in an open
// batch of its write-ahead log. A request that breaks the rule is noted as a line in the
// violations file (it survives a killed process) and then goes on, as the run asked.
#include "freespace/CleanupGateways.h"
#include "tests/freespace/harness/KillSwitch.h"

#include <QString>
#include <QStringList>

namespace crash {

class AssertingGateway final : public Cleanup::OutlookGateway {
public:
    // `root`: the export the run removes from; `files`: the file operations in use, which know
    // what was synced.
    AssertingGateway(Cleanup::OutlookGateway& inner, QString root, const KillSwitch& files,
                     QString violationsFile);

    bool exists(const QString& outlookID) override;
    bool identityMatches(const Cleanup::Meta& meta) override;
    void deleteMessage(const QString& outlookID) override;
    QSet<QString> identityMatchesBatch(const QList<Cleanup::Meta>& metas) override;
    void deleteBatch(const QStringList& outlookIDs) override;
    QHash<QString, Cleanup::ContentCheck>
    contentCheck(const QList<Cleanup::ContentItem>& items) override;
    std::optional<QSet<QString>> existsBatch(const QStringList& outlookIDs) override;

    int removalRequests() const { return requests_; }

    // The lines of a violations file; none when it is missing.
    static QStringList violations(const QString& violationsFile);

private:
    void check(const QStringList& outlookIDs);
    void note(const QString& text) const;

    Cleanup::OutlookGateway& inner_;
    const QString root_;
    const KillSwitch& files_;
    const QString violationsFile_;
    int requests_ = 0;
};

} // namespace crash
