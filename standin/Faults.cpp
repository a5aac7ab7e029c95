/*
 * Reads the fault table for one mode and acts out the faults that stop or slow a run. Rows from
 * the file and the environment variable are merged into one Faults value, which the step and crash
 * markers consult through faults(). That value must be set before the first step, and the markers
 * keep plain static counters, so they expect to be called from one thread.
 */
#include "standin/Faults.h"

#include "foundation/TableReading.h"
#include "standin/MailboxRoot.h"

#include <QSaveFile>

#include <chrono>
#include <csignal>
#include <thread>

#include <unistd.h>

namespace {

// "\t", "\n" and "\\" in an answer value stand for TAB, line feed and backslash.
QString unescape(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\' && i + 1 < value.size()) {
            // An unknown escape loses its backslash ("\x" gives "x"); a single backslash at the
            // very end is kept.
            const QChar next = value.at(++i);
            out += next == u't' ? QChar(u'\t') : next == u'n' ? QChar(u'\n') : next;
        } else {
            out += c;
        }
    }
    return out;
}

// Each call overwrites, so the last row applied wins; "answer" and "refuse" fill the same field
// and replace each other.
void apply(Faults& f, const QString& fault, const QString& value) {
    if (fault == u"answer")
        f.answer = unescape(value);
    else if (fault == u"refuse")
        f.answer = QStringLiteral("ERR\t") + value;
    else if (fault == u"stdout-flood")
        f.stdoutFlood = Tables::readInt(value);
    else if (fault == u"stderr-flood")
        f.stderrFlood = Tables::readInt(value);
    else if (fault == u"delay")
        f.delayMs = Tables::readInt(value);
    else if (fault == u"ignore-sigterm")
        f.ignoreSigterm = value != u"0";
    else if (fault == u"crash-after")
        f.crashAfter = Tables::readInt(value);
    else if (fault == u"hang-after")
        f.hangAfter = Tables::readInt(value);
    else
        f.named.insert(fault, value);
}

} // namespace

Faults Faults::parse(const QString& table, const QString& mode) {
    QList<QStringList> rows;
    for (const QString& line : Tables::splitLines(table))
        if (!line.startsWith(u'#')) rows.append(line.split(u'\t'));
    // Lines for every mode first, so that a fault named for the mode itself wins.
    Faults f;
    // The fields after the fault's name are joined again, so a value may itself contain tabs.
    for (const QString& scope : {QStringLiteral("*"), mode})
        for (const QStringList& row : rows)
            if (row.size() >= 2 && row[0] == scope) apply(f, row[1], row.mid(2).join(u'\t'));
    return f;
}

qint64 Faults::number(const QString& fault) const {
    return Tables::readInt(named.value(fault));
}

Faults Faults::load(const QString& mode) {
    QString table =
        Tables::readUtf8(mailboxRoot() + QStringLiteral("standin-faults.tsv")).value_or(QString());
    // The line feed keeps the variable's first row apart from an unfinished last line of the file.
    // Coming last wins only within one scope: a file row naming the mode still beats a "*" row
    // from the variable.
    table += u'\n' + qEnvironmentVariable("DOVANE_FAULTS");
    return parse(table, mode);
}

Faults& faults() {
    static Faults f;
    return f;
}

void hangForGood() {
    // Tells a waiting test that this run stopped here, and which process it is.
    QSaveFile mark(mailboxRoot() + QStringLiteral("standin-hung.txt"));
    // QSaveFile puts the file in place at commit, so a waiting test never reads half a number.
    if (mark.open(QIODevice::WriteOnly)) {
        mark.write(QByteArray::number(qint64(::getpid())) + '\n');
        mark.commit();
    }
    // pause returns once a signal handler has run, hence the loop.
    for (;;)
        ::pause();
}

void crashPoint(const QString& crashIn) {
    static QHash<QString, qint64> done;
    const auto at = faults().named.constFind(crashIn);
    // The count before this call is compared: set to 2, calls one and two pass and the third dies,
    // so the marker belongs before its write.
    if (at != faults().named.cend() && done[crashIn]++ >= Tables::readInt(*at)) ::raise(SIGKILL);
}

void faultStep() {
    static qint64 done = 0;
    const qint64 step = done++;
    const Faults& f = faults();
    if (f.crashAfter && step >= *f.crashAfter) ::raise(SIGKILL);
    if (f.hangAfter && step >= *f.hangAfter) hangForGood();
    // Read once, at the first step; later changes to the fault have no effect.
    static const qint64 delay = f.number(QStringLiteral("step-delay"));
    if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
}
