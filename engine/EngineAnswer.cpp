#include "engine/EngineAnswer.h"

#include "engine/StrictUtf8.h"

namespace EngineAnswer {

QString decode(const QByteArray& output) {
    return strictUtf8(output).value_or(QString());
}

QString launchFailure(const QString& reason) {
    return QStringLiteral("ERR\tother\t") + reason;
}

} // namespace EngineAnswer
