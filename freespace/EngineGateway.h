#pragma once
#include "freespace/CleanupGateways.h"

// The three gateways over the engine: every batch is one blocking run of a clean-* mode.
// A row whose id, time stamp or path holds a TAB or a line break is never sent: it counts as
// undecided, so a damaged ledger cannot make the engine act on another message.
class EngineGateway final : public Cleanup::OutlookGateway,
                            public Cleanup::RestoreGateway,
                            public Cleanup::PurgeGateway {
public:
    explicit EngineGateway(Cleanup::DeleteMode mode = Cleanup::DeleteMode::trash) : mode_(mode) {}

    Cleanup::Filters filters;
    int newFolders = 0;   // messages put back into a folder the engine had to create
    int accountsGone = 0; // imports refused because the account no longer exists

    Cleanup::DeleteMode mode() const { return mode_; }

    bool exists(const QString& outlookID) override;
    bool identityMatches(const Cleanup::Meta& meta) override;
    void deleteMessage(const QString& outlookID) override;
    QSet<QString> identityMatchesBatch(const QList<Cleanup::Meta>& metas) override;
    void deleteBatch(const QStringList& outlookIDs) override;
    QHash<QString, Cleanup::ContentCheck>
    contentCheck(const QList<Cleanup::ContentItem>& items) override;
    std::optional<QSet<QString>> existsBatch(const QStringList& outlookIDs) override;
    // Existence questions only read the mailbox, and each is its own engine run in its own
    // exchange folder, so existsBatch may be called from several threads at once: a few at
    // once hide the start of one engine behind the others.
    int existsAtOnce() const override;
    // clean-purge asked, with "ask", where each message is, removing nothing.
    std::optional<QHash<QString, Cleanup::Whereabouts>>
    whereRemoved(const QList<Cleanup::Meta>& metas) override;

    std::optional<QSet<QString>> presentIdentities(const QList<Cleanup::LedgerRow>& rows) override;
    QHash<QString, QString> importMessages(const QList<Cleanup::ImportItem>& items) override;
    QSet<QString> verifyImported(const QList<Cleanup::VerifyItem>& items) override;
    QHash<QString, QString> moveBack(const QList<Cleanup::LedgerRow>& rows) override;

    std::optional<QSet<QString>> purgeBatch(const QList<Cleanup::Meta>& metas) override;

    // Free text made fit for one field of one line: every line or field separator becomes a space.
    static QString oneLine(const QString& text);
    // The last non-empty component of a "/"-separated folder path, or the whole text.
    static QString lastComponent(const QString& path);

private:
    const Cleanup::DeleteMode mode_;
};
