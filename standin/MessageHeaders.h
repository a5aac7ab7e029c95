#pragma once
#include <QByteArray>
#include <QString>

// The header fields of a message file that tell one message from another.
struct MessageHeaders {
    QString subject;   // decoded, unfolded
    QString from;      // decoded, unfolded
    QString messageID; // as written, without the angle brackets

    // Enough of a message to hold its header block.
    static constexpr qsizetype kHeadBytes = 256 * 1024;

    // The fields of the file at `path` (a regular file, a link never followed), read up to the
    // end of its header block; empty fields when it cannot be read.
    static MessageHeaders read(const QString& path);
    // The first bytes of a message open at `fd`, `size` bytes long: up to the end of its header
    // block and at most kHeadBytes; most header blocks end within the first read.
    static QByteArray readHead(int fd, qint64 size);
    static MessageHeaders parse(const QByteArray& message);
    // A Message-ID without white space and angle brackets around it.
    static QString bareId(const QString& id);
};
