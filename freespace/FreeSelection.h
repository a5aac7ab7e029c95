#pragma once
#include "freespace/CleanupPlan.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The review window's choice of what leaves the mail client, and what it gives over a pool of
// candidates: which messages are chosen and listed, what the keep rules and the user hold back,
// and the rows of every filter pill group. Plain values; compute() is pure.
struct FreeSelection {
    enum class Mode { folder, label }; // "folder": account, folder, year; "label": account, label
    enum class Facet { account, folder, year, label };

    template <class Key> struct Row {
        Key key; // also the row's identity
        QString name;
        int n = 0;
        qint64 bytes = 0;
        const Key& id() const { return key; }
        bool operator==(const Row&) const = default;
    };

    struct Result {
        QList<Cleanup::Candidate> chosen; // what a removal run takes
        QList<Cleanup::Candidate> listed; // chosen, and the matching messages the user keeps
        int keptByUserCount = 0;
        int poolTotal = 0;
        qint64 bytes = 0; // of chosen
        int keptUnread = 0;
        int keptFlagged = 0;
        int keptRecent = 0;
        QList<Row<QString>> accounts;
        QList<Row<QString>> folders;  // folder mode
        QList<Row<int>> years;        // both modes
        QList<Row<QString>> labels;   // label mode
        QList<Row<QString>> whereAre; // label mode: folders of the chosen messages
        int accountsAll = 0;
        int foldersAll = 0;
        int yearsAll = 0;
        int labelsAll = 0;
        int keptTotal() const { return keptUnread + keptFlagged + keptRecent; }
        bool operator==(const Result&) const = default;
    };

    Mode mode = Mode::folder;
    QSet<QString> accounts;   // empty: every account
    QSet<QString> folders;    // folder keys, folder mode
    QSet<int> years;          // year keys, folder mode
    QSet<QString> labels;     // label keys, label mode
    QSet<QString> keptByUser; // paths of the messages the user keeps in the mail client
    bool operator==(const FreeSelection&) const = default;

    // Whether the message passes the facets of the mode, leaving out `skipping`.
    bool matches(const Cleanup::Meta& meta, std::optional<Facet> skipping = std::nullopt) const;
    // Whether the choice restricts nothing in its mode.
    bool isAll() const;

    static Result compute(const QList<Cleanup::Candidate>& pool, const Cleanup::Filters& filters,
                          const FreeSelection& selection, const QDateTime& now);
};

QString modeText(FreeSelection::Mode mode);                       // "folder", "label"
std::optional<FreeSelection::Mode> modeFrom(const QString& text); // exactly those two
