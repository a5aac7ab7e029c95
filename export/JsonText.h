#pragma once
#include <QJsonArray>
#include <QJsonValue>
#include <QStringList>

#include <optional>

// A JSON array of strings as a list; none for anything else.
inline std::optional<QStringList> stringList(const QJsonValue& value) {
    if (!value.isArray()) return std::nullopt;
    QStringList out;
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isString()) return std::nullopt;
        out.append(item.toString());
    }
    return out;
}
