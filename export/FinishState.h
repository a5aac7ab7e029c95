#pragma once
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// How far finishing an export got once its checks were done, kept in the paused-export record.
//
// Finishing holds to one rule: killing the program, the engine or both at any moment of an
// export, then starting again and continuing, ends in the same export as a run never stopped:
// the same files byte for byte, the same manifest rows and verdict counts, recorded once
// (history, exports.tsv, the last-export settings), one export folder, nothing left in staging,
// quarantine or the support folder. So before each step that cannot be taken back, what it
// will do is stored here (the final name before the rename, the rename before staging goes,
// the record's offsets before the history and export lines), and a resumed finishing takes the
// next step from here instead of judging the messages again.
struct FinishState {
    enum class Step {
        chosen,    // the final name is chosen; the temporary copy may already carry it
        renamed,   // the export has its final name; staging may be partly removed
        recording, // the history and export lines are being written
    };

    Step step = Step::chosen;
    QString dest; // the final path: the folder ending with "/", or the ".zip"
    // Check 1's verdict, as it was judged.
    bool ok = false;
    bool partial = false;
    int files = 0;
    qint64 bytes = 0;
    int invalid = 0;
    int unaccounted = 0;
    QStringList accounts; // as the export's history line names them
    // Sizes of history.tsv and exports.tsv before this export's lines (step recording).
    qint64 historyAt = 0;
    qint64 exportsAt = 0;

    bool operator==(const FinishState&) const = default;

    QJsonObject toJson() const;
    static std::optional<FinishState> fromJson(const QJsonValue& value);
};
