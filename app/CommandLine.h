#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The program's command-line options. The first of "--print-schedule", "--schedule" and
// "--silent" found (in that order) decides; an option counts only as a whole argument spelt
// exactly so, and takes the argument after it as its value, whatever that is.
namespace CommandLine {

enum class Option { none, printSchedule, schedule, silent };

struct Choice {
    Option option = Option::none;
    QString value; // empty when the option is the last argument
};

// The arguments as given, the program's own path first.
QStringList arguments(int argc, char** argv);

Choice choose(const QStringList& arguments);

// What an option prints (each line ended by a line feed), on standard output and on standard
// error, and its exit status.
struct Outcome {
    QByteArray printed;
    int status = 0;
    QByteArray errors;
};

Outcome printSchedule(const QString& value);
Outcome schedule(const QString& value);

// Runs the chosen option, printing to standard output; none when no option applies and the
// graphical application should start.
std::optional<int> run(const Choice& choice);

} // namespace CommandLine
