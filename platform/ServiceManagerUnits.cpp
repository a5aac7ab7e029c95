/*
 * Turns a launch agent's property list into the text of a systemd service and timer. fromAgent
 * takes the label, the command from execStart and the schedule from timerLines, and yields units
 * when all of them are valid. An empty optional from a helper means the agent cannot be expressed
 * and is passed up, so a bad field refuses the agent and is not silently replaced. Nothing here
 * touches the disk.
 */
#include "platform/ServiceManagerUnits.h"

#include "platform/PropertyList.h"

#include <QRegularExpression>

namespace platform::ServiceManagerUnits {
namespace {

using PropertyList::integer;

// One calendar field of OnCalendar: "*" when the agent leaves it open, else the value.
std::optional<QString> calendarField(const QVariantMap& fields, const char* key, int low, int high,
                                     int width) {
    if (!fields.contains(QLatin1String(key))) return QStringLiteral("*");
    const auto v = integer(fields.value(QLatin1String(key)));
    if (!v || *v < low || *v > high) return std::nullopt;
    // Numbers are padded with zeros to the width, so hour 7 becomes 07.
    return QStringLiteral("%1").arg(*v, width, 10, QLatin1Char('0'));
}

// launchd counts weekdays from Sunday, 0 and 7 both being Sunday.
std::optional<QString> weekdayPrefix(const QVariantMap& fields) {
    static const char* const names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    if (!fields.contains(QStringLiteral("Weekday"))) return QString();
    const auto v = integer(fields.value(QStringLiteral("Weekday")));
    if (!v || *v < 0 || *v > 7) return std::nullopt;
    // The range check above keeps the index inside the table. The trailing blank parts the day
    // from the date, so an absent weekday leaves no stray blank.
    return QLatin1String(names[*v]) + QLatin1Char(' ');
}

std::optional<QString> onCalendar(const QVariant& value) {
    if (value.metaType().id() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap fields = value.toMap();
    const auto weekday = weekdayPrefix(fields);
    const auto month = calendarField(fields, "Month", 1, 12, 2);
    const auto day = calendarField(fields, "Day", 1, 31, 2);
    const auto hour = calendarField(fields, "Hour", 0, 23, 2);
    const auto minute = calendarField(fields, "Minute", 0, 59, 2);
    if (!weekday || !month || !day || !hour || !minute) return std::nullopt;
    // Weekday 1, Hour 9 and Minute 30 give "Mon *-*-* 09:30:00". With Hour 9 alone the minute
    // stays open, so "*-*-* 09:*:00" fires every minute of that hour.
    return QStringLiteral("%1*-%2-%3 %4:%5:00").arg(*weekday, *month, *day, *hour, *minute);
}

// The [Timer] lines of the agent's schedule.
std::optional<QString> timerLines(const QVariantMap& agent) {
    // StartInterval wins when both keys are present, and an invalid one refuses the agent without
    // trying the calendar.
    if (agent.contains(QStringLiteral("StartInterval"))) {
        const auto seconds = integer(agent.value(QStringLiteral("StartInterval")));
        if (!seconds || *seconds <= 0) return std::nullopt;
        // OnActiveSec times the first start from the timer's activation, OnUnitActiveSec the
        // following ones from the service's last activation.
        return QStringLiteral("OnActiveSec=%1\nOnUnitActiveSec=%1\n").arg(*seconds);
    }
    if (agent.contains(QStringLiteral("StartCalendarInterval"))) {
        const auto calendar = onCalendar(agent.value(QStringLiteral("StartCalendarInterval")));
        if (!calendar) return std::nullopt;
        return QStringLiteral("OnCalendar=%1\nPersistent=true\n").arg(*calendar);
    }
    return std::nullopt; // an agent with no schedule has nothing to time
}

std::optional<QString> execStart(const QVariantMap& agent) {
    const auto arguments = PropertyList::strings(agent.value(QStringLiteral("ProgramArguments")));
    if (!arguments || arguments->isEmpty() || !arguments->first().startsWith(u'/'))
        return std::nullopt;
    QStringList quoted;
    for (const QString& argument : *arguments) {
        const auto q = quoteArgument(argument);
        if (!q) return std::nullopt;
        quoted.append(*q);
    }
    return quoted.join(u' ');
}

} // namespace

bool validLabel(const QString& label) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]*$"));
    return label.size() <= 200 && pattern.match(label).hasMatch();
}

std::optional<QString> quoteArgument(const QString& argument) {
    if (argument == QLatin1String(";")) return std::nullopt; // systemd reads it as a separator
    QString out = QStringLiteral("\"");
    for (const QChar c : argument) {
        const char16_t u = c.unicode();
        // A line break would end the ExecStart line inside the unit file, so control characters
        // and Unicode line separators refuse the argument.
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0x2028 || u == 0x2029)
            return std::nullopt;
        // The extra character goes out first: a"b becomes a\"b, and 50% becomes 50%%.
        if (u == '\\' || u == '"') out += u'\\';
        if (u == '%' || u == '$') out += c; // "%%" and "$$" stand for the character itself
        out += c;
    }
    out += u'"';
    return out;
}

std::optional<Units> fromAgent(const QVariantMap& agent) {
    const QVariant labelValue = agent.value(QStringLiteral("Label"));
    // toString would turn a number into text, so the type is checked first.
    if (labelValue.metaType().id() != QMetaType::QString) return std::nullopt;
    const QString label = labelValue.toString();
    const auto exec = execStart(agent);
    const auto timer = timerLines(agent);
    if (!validLabel(label) || !exec || !timer) return std::nullopt;

    const QString unit = QStringLiteral("[Unit]\nDescription=%1\n\n").arg(label);
    Units units;
    units.label = label;
    units.service =
        (unit + QStringLiteral("[Service]\nType=oneshot\nExecStart=%1\n").arg(*exec)).toUtf8();
    // WantedBy is what makes enable link the timer into timers.target.wants, so that it starts
    // again with the user's manager.
    units.timer =
        (unit + QStringLiteral("[Timer]\n") + *timer +
         QStringLiteral("Unit=%1.service\n\n[Install]\nWantedBy=timers.target\n").arg(label))
            .toUtf8();
    return units;
}

} // namespace platform::ServiceManagerUnits
