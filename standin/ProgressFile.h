#pragma once
#include <QElapsedTimer>
#include <QString>

// The progress file the program polls every half second: one record "P" TAB done TAB total TAB
// label, rewritten whole. Rewrites are spaced out, since each one reaches the disk.
class ProgressFile {
public:
    explicit ProgressFile(QString path);

    // Records the progress; written at once when `now` is set or enough time has passed.
    // False when a write was due and failed.
    bool report(qint64 done, qint64 total, const QString& label, bool now = false);

private:
    QString path_;
    QElapsedTimer sinceWrite_;
};
