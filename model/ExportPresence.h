#pragma once
#include "export/ExportState.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>

// Whether export folders are where their records say, asked off the main thread. One check runs
// at a time per folder, so checks never pile up on a volume that hangs: a check asked while one
// runs for that folder is served by one more check after it, however often it was asked.
class ExportPresence : public QObject {
public:
    // What a check found: the state from existence alone, whether the folder holds its manifest,
    // and the account folders it holds.
    struct Found {
        ExportState state;
        bool manifest = false;
        QStringList accounts;
    };
    using Answer = std::function<void(const QString& root, const Found& found)>;

    // `answer` gets each check's result on the main thread.
    explicit ExportPresence(Answer answer, QObject* parent = nullptr);

    // Main thread.
    void check(const QString& root);

private:
    Answer answer_;
    QHash<QString, bool> running_; // folders being checked, and whether one more check is due
};
