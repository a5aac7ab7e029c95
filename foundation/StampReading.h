#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

// Reading the local stamps the program stores ("yyyy-MM-dd HH:mm", as History::stamp writes
// them). Every reader of a stored stamp goes through here.
namespace StampReading {

// A stamp's date and time as written, read apart as wall-clock values, so a stamp inside a
// daylight-saving gap still reads as written.
struct WallClock {
    QDate date;
    QTime time;

    QDateTime local() const { return QDateTime(date, time); }
};

// Exactly "yyyy-MM-dd HH:mm"; none for any other text.
std::optional<WallClock> read(const QString& stamp);

// The same of the first 16 characters, for texts that may carry seconds after the minutes.
std::optional<WallClock> readHead(const QString& text);

} // namespace StampReading
