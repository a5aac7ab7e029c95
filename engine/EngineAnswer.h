#pragma once
#include <QByteArray>
#include <QString>

// The answer texts that the runner itself makes.
namespace EngineAnswer {

// The engine's standard output as text; empty when it is not valid UTF-8.
QString decode(const QByteArray& output);

// "ERR" TAB "other" TAB the reason an engine could not be started.
QString launchFailure(const QString& reason);

} // namespace EngineAnswer
