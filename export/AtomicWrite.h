#pragma once
#include <QByteArray>
#include <QString>

// A file replaced in one step while its text is produced piece by piece, so a large file is
// never held whole: the pieces go, as UTF-8, to path + ".tmp" (created or truncated, mode 0600),
// which commit() forces to the disk, closes and renames over the path, the folder's entry
// forced too. Any failure, or an end without commit(), removes the ".tmp" file.
class AtomicWrite {
public:
    explicit AtomicWrite(const QString& path);
    ~AtomicWrite();
    AtomicWrite(const AtomicWrite&) = delete;
    AtomicWrite& operator=(const AtomicWrite&) = delete;

    // False once anything failed; nothing more is written then.
    bool write(const QString& text);
    bool commit();

private:
    bool flush();
    void discard();

    QByteArray target_, temp_;
    int fd_ = -1;
    QByteArray pending_;
};
