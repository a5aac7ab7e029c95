#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

// The bytes the engine writes for one message, and the name it asks the program to give it.
namespace StagedMessage {

// The mail client's own save method makes up new multipart boundaries on every save: each
// boundary of the message becomes "B_" + `save` + "_" + its number.
QByteArray newBoundaries(const QByteArray& message, qint64 save);

// The readable file name asked for a message: its received time and its subject, ".eml".
QString finalName(qint64 received, const QString& subject);
// The same for a received time already in local time (invalid for a message without one).
QString finalName(const QDateTime& received, const QString& subject);

// A message written wrongly, the way an interrupted or failing save leaves it: "empty",
// "no-header-end", "nul-tail", "multipart-open" or "base64-tail". Unknown kinds change nothing.
QByteArray damaged(const QByteArray& message, const QString& kind);

} // namespace StagedMessage
