#pragma once
#include <QString>

// The header fields of a message file that tell one message from another.
struct MessageHeaders {
    QString subject;   // decoded, unfolded
    QString from;      // decoded, unfolded
    QString messageID; // as written, without the angle brackets

    // The fields of the file at `path`; empty fields when it cannot be read.
    static MessageHeaders read(const QString& path);
    static MessageHeaders parse(const QByteArray& message);
    // A Message-ID without white space and angle brackets around it.
    static QString bareId(const QString& id);
};
