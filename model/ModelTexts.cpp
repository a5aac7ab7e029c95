/*
 * Turns stored values into the texts shown to the user: numbers, dates, account names, and titles
 * for work and history. Dates all pass through stampDate, and a stamp it cannot read is shown
 * unchanged by shortDate and whenText but gives an empty age. Account texts swap the engine's name
 * for the local folders for a translated label and leave other names alone.
 */
#include "model/Model.h"

#include "foundation/StampReading.h"
#include "model/HistoryRows.h"
#include "platform/Clock.h"

#include <QLocale>

namespace {

// The engine's name for the account of the local folders.
const QString localAccount = QStringLiteral("Pe acest Mac");

// A fixed locale, so numbers and dates look the same whatever the system's region: 12345 gives
// "12,345". Built once, on first use.
const QLocale& english() {
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

} // namespace

QString Model::t(const QString& key) const {
    return AT(key);
}

QString Model::t(const QString& key, const TextArgs& args) const {
    return AT(key, args);
}

QString Model::num(qint64 n) const {
    return english().toString(n);
}

// Only exactly 1 takes the singular text; 0 takes the plural like larger counts.
QString Model::countText(qint64 n) const {
    return num(n) + u' ' +
           t(n == 1 ? QStringLiteral("ch.message1") : QStringLiteral("ch.messages"));
}

std::optional<QDateTime> Model::stampDate(const QString& stamp) const {
    const auto at = StampReading::read(stamp);
    if (!at) return std::nullopt;
    return at->local();
}

QString Model::shortDate(const QString& stamp) const {
    const auto date = stampDate(stamp);
    if (!date) return stamp;
    return english().toString(date->date(), QLocale::ShortFormat);
}

QString Model::ageText(const QString& stamp) const {
    const auto date = stampDate(stamp);
    if (!date) return {};
    // Calendar days: 23:50 yesterday is "yesterday" at 00:10 today.
    const qint64 days = date->date().daysTo(platform::clock().now().date());
    // A stamp from a later day gives a negative count and also reads as today.
    if (days < 1) return t(QStringLiteral("age.today"));
    if (days == 1) return t(QStringLiteral("age.yesterday"));
    return t(QStringLiteral("age.days"), {{QStringLiteral("n"), QString::number(days)}});
}

// Today's stamps show the time, as in "09:05"; other days show the short date.
QString Model::whenText(const QString& stamp) const {
    const auto date = stampDate(stamp);
    if (!date) return stamp;
    if (date->date() == platform::clock().now().date())
        return t(QStringLiteral("chk.todayAt"),
                 {{QStringLiteral("t"), date->time().toString(QStringLiteral("HH:mm"))}});
    return shortDate(stamp);
}

// An empty stamp leaves just the text, with the check mark if asked for; otherwise the short date
// and the age follow.
QString Model::doneBadge(const QString& key, const QString& stamp, bool check) const {
    QString text = check ? QStringLiteral("✓ ") : QString();
    text += t(key);
    if (!stamp.isEmpty()) text += u' ' + shortDate(stamp) + QStringLiteral(" · ") + ageText(stamp);
    return text;
}

QString Model::accLabel(const QString& account) const {
    return account == localAccount ? t(QStringLiteral("acc.local")) : account;
}

// Splits and joins with the same separator, so names that are not the local account come out as
// they went in.
QString Model::accLabels(const QString& accounts) const {
    const QString separator = QStringLiteral(", ");
    QStringList names = accounts.split(separator);
    for (QString& name : names)
        name = accLabel(name);
    return names.join(separator);
}

// Replaces the local account's name at the start of a place and keeps the rest: "Pe acest
// Mac/Inbox" becomes the label followed by "/Inbox". A longer name that merely begins the same
// way, such as "Pe acest Mac2", matches no separator and is returned unchanged.
QString Model::placeLabel(const QString& place) const {
    if (!place.startsWith(localAccount)) return place;
    const QStringView rest = QStringView(place).mid(localAccount.size());
    // The account ends where the folder begins, after one of the engine's separators.
    for (const QStringView separator : {u"/", u" / ", u" \u00B7 "})
        if (rest.isEmpty() || rest.startsWith(separator))
            return accLabel(localAccount) + rest.toString();
    return place;
}

// Keeps the first occurrence of each entry and the order of the list: b, a, b gives b, a.
QStringList Model::unique(const QStringList& list) const {
    QStringList out;
    QSet<QString> seen;
    for (const QString& s : list) {
        if (seen.contains(s)) continue;
        seen.insert(s);
        out.append(s);
    }
    return out;
}

// The first match wins, so a busy label's own text comes before the simulation, estimate and
// recovery titles; marking is what remains.
QString Model::workingTitle() const {
    if (automation()->labelBusy()) return *automation()->labelBusy();
    if (labeling_->simulating()) return t(QStringLiteral("sim.running"));
    if (exportRun()->estimating()) return t(QStringLiteral("exp.est.running"));
    if (automation()->recovering()) return t(QStringLiteral("rec.running"));
    return t(QStringLiteral("mark.running"));
}

// Only simulation and estimate have their own notes; all other work, recovery included, shares the
// last one.
QString Model::workingNote() const {
    if (labeling_->simulating()) return t(QStringLiteral("sim.note"));
    if (exportRun()->estimating()) return t(QStringLiteral("exp.est.note"));
    return t(QStringLiteral("apply.noteUndo"));
}

// Kinds without a case, 4 among them, get the title for other entries.
QString Model::histKindTitle(int kind) const {
    switch (kind) {
    case 1:
        return t(QStringLiteral("hist.t.labeling"));
    case 2:
        return t(QStringLiteral("hist.t.export"));
    case 3:
        return t(QStringLiteral("hist.t.scan"));
    case 5:
        return t(QStringLiteral("hist.t.cleanup"));
    default:
        return t(QStringLiteral("hist.t.other"));
    }
}

QString Model::prettyPath(const QString& path) const {
    return HistoryRows::prettyPath(path);
}
