#pragma once
#include <QElapsedTimer>
#include <QString>

// progress.txt as the program polls it: one record "P" TAB done TAB total TAB label, replaced
// whole and atomically. Rewrites are spaced out (the program reads twice a second), except the
// first and the last, so a long run does not spend its time forcing the file to disk. An empty
// path writes nothing.
class ProgressFile {
public:
    explicit ProgressFile(QString path);
    // Counts units of `total` through `step`, and writes the first record at once.
    ProgressFile(QString path, qint64 total);

    // Records the progress; written at once when `now` is set or enough time has passed.
    // False when a write was due and failed.
    bool report(qint64 done, qint64 total, const QString& label, bool now = false);
    // One more unit of the counted total done, under `label`; the last one is written at once.
    void step(const QString& label);
    // Writes the counted record now.
    void flush();

private:
    QString path_;
    qint64 total_ = 0;
    qint64 done_ = 0;
    QString label_;
    QElapsedTimer sinceWrite_;
};
