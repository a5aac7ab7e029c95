/*
 * Reads facts about a pid from ps and cleans the text for its callers. A failed call, invalid
 * UTF-8 and blank output all end as none, so a caller has one case to handle.
 */
#include "engine/ProcLife.h"

#include "foundation/TableReading.h"
#include "platform/ProcessTable.h"
#include "platform/SignalSender.h"

#include <QRegularExpression>

namespace ProcLife {

std::optional<QString> ps(const QStringList& arguments) {
    const auto bytes = platform::processTable().ps(arguments);
    if (!bytes) return std::nullopt;
    const auto text = Tables::strictUtf8(*bytes);
    if (!text) return std::nullopt;
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

std::optional<QString> start(qint32 pid) {
    // The "=" with no text after it makes ps leave out the header line, so only the value is
    // printed.
    const auto text = ps({QStringLiteral("-o"), QStringLiteral("lstart="), QStringLiteral("-p"),
                          QString::number(pid)});
    if (!text) return std::nullopt;
    // Normalised so that two readings of the same start time compare equal as strings.
    return norm(*text);
}

std::optional<QString> command(qint32 pid) {
    return ps({QStringLiteral("-o"), QStringLiteral("command="), QStringLiteral("-p"),
               QString::number(pid)});
}

QString norm(const QString& text) {
    static const QRegularExpression separators(QStringLiteral("[ \t\n]+"));
    return text.split(separators, Qt::SkipEmptyParts).join(u' ');
}

bool alive(qint32 pid) {
    return platform::processExists(pid);
}

} // namespace ProcLife
