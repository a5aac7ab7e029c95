#pragma once
#include <QElapsedTimer>
#include <QString>

// progress.txt as the program polls it: one record "P" TAB done TAB total TAB label, replaced
// whole and atomically. Writes are spaced out (the program reads twice a second), except the
// first and the last, so a long run does not spend its time forcing the file to disk.
class ProgressFile {
public:
    // `path` empty: nothing is written.
    ProgressFile(QString path, qint64 total);

    // One more unit done, under `label`.
    void step(const QString& label);
    // Writes the current record now.
    void flush();

private:
    QString path_;
    qint64 total_;
    qint64 done_ = 0;
    QString label_;
    QElapsedTimer sinceWrite_;
};
