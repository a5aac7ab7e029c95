/*
 * Turns the argument list into at most one option, carries it out and supplies the exit status. A
 * Choice passes from choose to run, which hands its value to printSchedule or schedule. Those two
 * write nothing themselves: they return their texts and status as an Outcome, and run puts them on
 * the two streams. An empty result from run is the caller's sign to go on to the window.
 */
#include "app/CommandLine.h"

#include "engine/Scheduler.h"
#include "foundation/TableReading.h"
#include "model/SilentRun.h"
#include "platform/PropertyList.h"

#include <QFile>

#include <cstdio>

namespace CommandLine {
namespace {

Outcome line(const QByteArray& text, int status) {
    return {text + '\n', status};
}

// A schedule the agent can be printed for: every one but "off".
std::optional<Sched> printable(const QString& value) {
    const auto sched = schedFromRaw(value);
    if (!sched || *sched == Sched::off) return std::nullopt;
    return sched;
}

} // namespace

QStringList arguments(int argc, char** argv) {
    QStringList out;
    for (int i = 0; i < argc; ++i)
        out.append(QFile::decodeName(argv[i]));
    return out;
}

Choice choose(const QStringList& arguments) {
    // QStringList::value gives an empty string past the end, so an option standing last gets an
    // empty value and no index goes out of range.
    const auto valueAfter = [&](qsizetype at) { return arguments.value(at + 1); };
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--print-schedule")); at >= 0)
        return {Option::printSchedule, valueAfter(at)};
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--schedule")); at >= 0)
        return {Option::schedule, valueAfter(at)};
    if (arguments.contains(QStringLiteral("--silent"))) return {Option::silent, {}};
    return {};
}

Outcome printSchedule(const QString& value) {
    // One answer for every failure below: an unknown value, "off", a schedule without a dictionary
    // and a failed conversion all print this line with status 2.
    const Outcome usage = line("usage: --print-schedule m15|h1|h3|fri", 2);
    const auto sched = printable(value);
    if (!sched) return usage;
    const auto agent = Scheduler::dictionary(*sched);
    if (!agent) return usage;
    const auto xml = platform::PropertyList::toXml(*agent);
    if (!xml) return usage;
    // Bytes that are not UTF-8 print as an empty line.
    return line(Tables::strictUtf8(*xml).value_or(QString()).toUtf8(), 0);
}

Outcome schedule(const QString& value) {
    const auto sched = schedFromRaw(value);
    if (!sched) return line("usage: --schedule off|m15|h1|h3|fri", 2);
    // A failed install splits its report: the fixed word goes to standard output, the reason to
    // standard error, and the status is 1 where a bad value gives 2.
    if (QString reason; !Scheduler::install(*sched, &reason)) {
        Outcome failed = line("eroare", 1);
        failed.errors = "dovane: --schedule: " + reason.toUtf8() + '\n';
        return failed;
    }
    return line("ok: " + value.toUtf8(), 0);
}

std::optional<int> run(const Choice& choice) {
    Outcome outcome;
    switch (choice.option) {
    case Option::none:
        return std::nullopt;
    case Option::silent:
        SilentRun::run();
        return 0;
    case Option::printSchedule:
        outcome = printSchedule(choice.value);
        break;
    case Option::schedule:
        outcome = schedule(choice.value);
        break;
    }
    // Written by size, so a zero byte would not cut the text short; the flush puts this output
    // ahead of the error text when both streams share a terminal.
    std::fwrite(outcome.printed.constData(), 1, size_t(outcome.printed.size()), stdout);
    std::fflush(stdout);
    std::fwrite(outcome.errors.constData(), 1, size_t(outcome.errors.size()), stderr);
    return outcome.status;
}

} // namespace CommandLine
