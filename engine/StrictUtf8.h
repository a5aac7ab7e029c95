#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

// Bytes as UTF-8 text, or none when they are not valid UTF-8 (never a lossy decode).
std::optional<QString> strictUtf8(const QByteArray& bytes);
