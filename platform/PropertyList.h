#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// Property lists in the platform's own formats, as Qt values: string QString, integer qlonglong
// (qulonglong above 2^63 - 1),
// real double, boolean bool, date QDateTime (UTC), data QByteArray, array QVariantList,
// dictionary QVariantMap.
namespace platform::PropertyList {

// The largest property list read; a larger one is refused unread. A property list worth reading
// is small; this also keeps lengths inside libplist's 32 bits.
constexpr qint64 maxBytes = 16 * 1024 * 1024;

// XML or binary property-list bytes; nothing when they do not parse, nest too deeply or are
// more than maxBytes.
std::optional<QVariant> parse(const QByteArray& data);

// The file as a dictionary; nothing when it is missing, unreadable or not a dictionary.
std::optional<QVariantMap> readDictionary(const QString& path);

// The XML form; nothing when a value has no property-list type.
std::optional<QByteArray> toXml(const QVariant& value);

// The value as an integer, when it is one that fits (a real or a numeric string is not).
std::optional<qint64> integer(const QVariant& value);

// The value as a list of texts, when it is an array whose every element is a string.
std::optional<QStringList> strings(const QVariant& value);

} // namespace platform::PropertyList
