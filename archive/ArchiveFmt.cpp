/*
 * Builds the short and long date texts of archived mail and picks a sender's name out of a From
 * header. Both date functions turn seconds into local time through one helper and format with a
 * fixed US English locale, so the system language does not alter them. Only the short form depends
 * on the current time.
 */
#include "archive/ArchiveFmt.h"

#include "foundation/Texts.h"
#include "platform/Clock.h"

#include <QLocale>
#include <QTextBoundaryFinder>

#include <cmath>

namespace {

const QLocale& english() {
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// Counts graphemes, not UTF-16 units, so an accented letter or emoji is not cut in half; a shorter
// text comes back whole.
QString firstCharacters(const QString& text, int count) {
    QTextBoundaryFinder cuts(QTextBoundaryFinder::Grapheme, text);
    for (int i = 0; i < count; ++i)
        if (cuts.toNextBoundary() < 0) return text;
    return text.left(cuts.position());
}

QDateTime localTime(double secondsSince1970) {
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(secondsSince1970 * 1000.0)))
        .toLocalTime();
}

// Whole days from `from` to `to`, rounded towards zero, as a calendar counts them.
qint64 wholeDays(const QDateTime& from, const QDateTime& to) {
    // The date difference ignores the time of day, so an unfinished last day is taken off: Monday
    // 18:00 to Wednesday 09:00 starts as 2, but Monday plus 2 days is past the end, which leaves
    // 1.
    qint64 days = from.date().daysTo(to.date());
    if (days > 0 && from.addDays(days) > to) --days;
    if (days < 0 && from.addDays(days) < to) ++days;
    return days;
}

bool quoteOrSpace(QChar c) {
    return c == u' ' || c == u'"' || c == u'\'';
}

QString trimQuotes(QStringView text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && quoteOrSpace(text[start]))
        ++start;
    while (end > start && quoteOrSpace(text[end - 1]))
        --end;
    return text.sliced(start, end - start).toString();
}

} // namespace

namespace ArchiveFmt {

QString rowDate(double secondsSince1970, const QString& fallback) {
    // Written as a negation so that NaN takes the fallback too.
    if (!(secondsSince1970 > 0)) return firstCharacters(fallback, 16);
    const QDateTime date = localTime(secondsSince1970);
    const QDateTime now = platform::clock().now().toLocalTime();
    // Today and yesterday go by date, not by elapsed hours: at 00:10 a mail from 23:50 is already
    // "Yesterday".
    const qint64 calendarDays = date.date().daysTo(now.date());
    if (calendarDays == 0) return english().toString(date, QStringLiteral("HH:mm"));
    if (calendarDays == 1) return QStringLiteral("Yesterday");
    const qint64 days = wholeDays(date, now);
    // A mail dated tomorrow but less than 24 hours ahead counts as 0 whole days and shows its
    // weekday; one further ahead falls through to the month forms.
    if (days >= 0 && days <= 6) return english().toString(date, QStringLiteral("ddd"));
    if (date.date().year() == now.date().year())
        return english().toString(date, QStringLiteral("MMM d"));
    return english().toString(date, QStringLiteral("MMM d, yyyy"));
}

QString longDate(double secondsSince1970, const QString& fallback) {
    if (!(secondsSince1970 > 0)) return fallback;
    const QDateTime date = localTime(secondsSince1970);
    return english().toString(date.date(), QLocale::LongFormat) + QStringLiteral(" at ") +
           english().toString(date.time(), QLocale::ShortFormat);
}

QString senderName(const QString& from) {
    QString rest = from.trimmed();
    // `"Shop" <x>` gives Shop; `<x>` has nothing before the bracket, so the rest is used without
    // its ">" and gives x.
    if (const qsizetype open = rest.indexOf(u'<'); open >= 0) {
        const QString name = trimQuotes(QStringView(rest).first(open));
        if (!name.isEmpty()) return name;
        rest = rest.mid(open + 1).remove(u'>');
    }
    const QString address = trimQuotes(rest);
    return address.isEmpty() ? AT(QStringLiteral("ar.sender.none")) : address;
}

} // namespace ArchiveFmt
