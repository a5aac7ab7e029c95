/*
 * Makes the answer text from an engine's raw output or from the reason it could not start.
 */
#include "engine/EngineAnswer.h"

#include "foundation/TableReading.h"

namespace EngineAnswer {

QString decode(const QByteArray& output) {
    return Tables::strictUtf8(output).value_or(QString());
}

QString launchFailure(const QString& reason) {
    return QStringLiteral("ERR\tother\t") + reason;
}

} // namespace EngineAnswer
