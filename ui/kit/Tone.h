#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The tone of a message: Tone.Ok, Tone.Warn, Tone.Err (its colour: ToneColor).
namespace Tone {
Q_NAMESPACE
QML_ELEMENT
enum Value { Ok, Warn, Err };
Q_ENUM_NS(Value)
} // namespace Tone
