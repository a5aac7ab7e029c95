#pragma once
// An export folder for the planning tests: whole message files, MANIFEST.csv listing them with
// their real sizes and digests, MANIFEST-META.csv and DELETED.csv as the free-space side
// writes them. Each message is given by its metadata; a test then damages what it needs to.
#include "base/Sha256.h"
#include "freespace/CleanupCsv.h"
#include "freespace/CleanupFields.h"
#include "freespace/CleanupFiles.h"
#include "freespace/CleanupPlan.h"
#include "tests/support/TestHome.h"

#include <QDir>

#include <fcntl.h>
#include <sys/stat.h>

class PlanExport {
public:
    explicit PlanExport(QString root) : root_(std::move(root)) { QDir().mkpath(root_); }

    const QString& root() const { return root_; }

    // The moment the planning tests take as now.
    static QDateTime now() { return {QDate(2026, 3, 14), QTime(9, 30), Qt::LocalTime}; }

    // A plan of `count` eligible messages, numbered from `first`.
    static Cleanup::Plan eligible(int count, int first = 1) {
        Cleanup::Plan p;
        for (int i = 0; i < count; ++i)
            p.eligible.append({meta(QString::number(first + i)), 10, "aa"});
        return p;
    }

    // A read, unflagged message received long ago, in Work's Inbox.
    static Cleanup::Meta meta(const QString& id, const QString& name = {}) {
        Cleanup::Meta m;
        m.path = "Work/Inbox/" + (name.isEmpty() ? id : name) + ".eml";
        m.outlookID = id;
        m.messageID = "<" + id + "@x>";
        m.account = "Work";
        m.folder = "Inbox";
        m.folderID = "7";
        m.received = "2020-01-01 10:00:00";
        m.subject = "Subject " + id;
        return m;
    }
    static QByteArray content(const Cleanup::Meta& m) {
        return "From: a@example.org\r\nMessage-ID: " + m.messageID.toUtf8() +
               "\r\nSubject: " + m.subject.toUtf8() + "\r\n\r\nbody\r\n";
    }
    static QString sha(const QByteArray& data) {
        return QString::fromStdString(Sha256::hex(data.constData(), data.size()));
    }

    // The message's file, a manifest row and a metadata line.
    void add(const Cleanup::Meta& m) {
        const QByteArray data = content(m);
        testing_support::writeFile(root_ + m.path, data);
        rows_.append({m.path, data.size(), sha(data), m.messageID});
        metas_.append(m);
    }
    // A manifest row without file or metadata, or with a row of its own.
    void addRow(const Cleanup::ManifestRow& row) { rows_.append(row); }
    void addMeta(const Cleanup::Meta& m) { metas_.append(m); }
    QList<Cleanup::ManifestRow>& rows() { return rows_; }

    // Writes MANIFEST.csv and MANIFEST-META.csv (without metadata: none).
    void write(bool withMeta = true) const {
        QByteArray manifest = "path,bytes,sha256,message_id\n";
        for (const Cleanup::ManifestRow& r : rows_)
            manifest +=
                Cleanup::csvLine({r.path, r.bytes < 0 ? QString() : QString::number(r.bytes), r.sha,
                                  r.messageID})
                    .toUtf8() +
                '\n';
        testing_support::writeFile(root_ + "MANIFEST.csv", manifest);
        if (!withMeta) return;
        QByteArray meta = Cleanup::csvLine(Cleanup::metaHeader()).toUtf8() + '\n';
        for (const Cleanup::Meta& m : metas_)
            meta += Cleanup::csvLine(Cleanup::metaFields(m)).toUtf8() + '\n';
        testing_support::writeFile(root_ + "MANIFEST-META.csv", meta);
    }

    // A ledger row for the message, at `time`.
    bool record(const Cleanup::Meta& m, Cleanup::Status status,
                const QString& time = "2026-03-01 10:00:00") const {
        Cleanup::LedgerRow row;
        row.batch = "B" + time;
        row.time = time;
        row.status = status;
        row.meta = m;
        return Cleanup::appendLedger(root_, {row});
    }

    // Sets a file's modification time to `seconds` (with its fraction) since 1970.
    static bool setTime(const QString& path, double seconds) {
        struct timespec times[2];
        times[0].tv_sec = times[1].tv_sec = time_t(seconds);
        times[0].tv_nsec = times[1].tv_nsec = long((seconds - double(time_t(seconds))) * 1e9);
        return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
    }

private:
    QString root_;
    QList<Cleanup::ManifestRow> rows_;
    QList<Cleanup::Meta> metas_;
};
