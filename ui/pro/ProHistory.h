#pragma once
#include "foundation/History.h"
#include "model/HistoryRows.h"
#include "ui/pro/ProOverviewRules.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>

#include <deque>
#include <memory>
#include <optional>

class Model;

// What the pro dashboard shows of history.tsv, read in one pass off the main thread and kept
// until the file changes (its size or modification time): the monthly totals of moved
// messages, the newest rows, the newest labeling rows and the newest free-space stamp. A
// redraw reads only this digest, never the file. One per model, shared by the overview and
// the side panels.
class ProHistory : public QObject {
    Q_OBJECT
public:
    // Rows kept newest first: enough for the rows a click can pick on the overview and the
    // first screens of the history tab; an older row is looked up by a pass of its own.
    static constexpr qsizetype keptRows = 200;
    static constexpr qsizetype keptLabeling = 3;

    struct Digest {
        ProOverviewRules::MonthTotals months;
        QList<HistRow> rows;     // newest first, at most keptRows
        QList<HistRow> labeling; // newest first, at most keptLabeling
        QString latestFree;      // stamp of the newest free-space row; "" for none

        // Takes in the next event, oldest first.
        void add(const HistoryEvent& e);
        // Makes the rows of the kept events; export rows link their folders that `exists`.
        void finish(const HistoryRows::Exists& exists);

    private:
        std::deque<HistoryEvent> tail_;      // events with a row, oldest first
        std::deque<HistoryEvent> labelTail_; // labeling events, oldest first
    };

    // The model's digest, made on first use.
    static ProHistory& of(Model& m);

    const Digest& digest() const { return digest_; }
    bool loaded() const { return loaded_; }
    // Passes that read the file, for the test that a redraw reads nothing.
    int reads() const { return reads_; }

    // The row whose HistRow::id is `id`, as far as known; an id not among the kept rows starts
    // a pass that looks for it, and `lineFound` tells when it is in.
    std::optional<HistRow> row(const QString& id);

    // Reads the file again when it changed.
    void refresh();

signals:
    void digestChanged();
    void lineFound();

private:
    explicit ProHistory(Model& m);

    struct FileStamp {
        qint64 size = -1;
        QDateTime modified;
        friend bool operator==(const FileStamp&, const FileStamp&) = default;
    };

    Digest digest_;
    FileStamp stamp_;
    bool loaded_ = false;
    bool reading_ = false;
    bool readAgain_ = false;
    int reads_ = 0;
    // The last row looked up by its own pass, and the id looked up since the last read.
    std::optional<HistRow> found_;
    QString seeking_;
};
