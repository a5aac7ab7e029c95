#pragma once
#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <optional>

// The systemd user units that stand for one launch agent.
namespace platform::ServiceManagerUnits {

struct Units {
    QString label;      // the agent's label, also the units' name
    QByteArray service; // <label>.service: runs the agent's program arguments once
    QByteArray timer;   // <label>.timer: starts the service on the agent's schedule
};

// A label that can name unit files: letters, digits, ".", "-", "_", not starting with ".".
bool validLabel(const QString& label);

// One ExecStart argument in double quotes, with systemd's specifiers ("%", "$") and the quote
// characters escaped; nothing for text holding a control character, and for a lone ";".
std::optional<QString> quoteArgument(const QString& argument);

// "StartInterval" N: OnActiveSec and OnUnitActiveSec N. "StartCalendarInterval" (Weekday,
// Month, Day, Hour, Minute; a missing key means every one): OnCalendar, Persistent=true.
// Nothing for an agent without a valid label, an absolute program path or a schedule.
std::optional<Units> fromAgent(const QVariantMap& agent);

} // namespace platform::ServiceManagerUnits
