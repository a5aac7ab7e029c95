#pragma once
#include <QHash>
#include <QString>

#include <optional>

// Faults a test asks the stand-in engine to show, read at start for the mode being run from
// "standin-faults.tsv" in the mailbox root and from the DOVANE_FAULTS environment variable
// (same lines; the variable's lines come last and win). Each line: mode word (or "*" for every
// mode) TAB fault TAB value. See README.md for the list.
struct Faults {
    std::optional<QString> answer; // replaces the mode's answer ("answer", or "refuse" WORD)
    qint64 stdoutFlood = 0;        // bytes written to standard output after the answer
    qint64 stderrFlood = 0;        // bytes written to standard error before the answer
    qint64 delayMs = 0;            // pause after taking run.lock, before the work
    bool ignoreSigterm = false;
    std::optional<qint64> crashAfter; // steps allowed before the engine dies by SIGKILL
    std::optional<qint64> hangAfter;  // steps allowed before the engine waits for its end
    QHash<QString, QString> named;    // every other fault, read by the mode it concerns

    // The value of a fault named for one mode read as a whole number; 0 when it is not set.
    qint64 number(const QString& fault) const;
    // Whether a step can stop or slow the run, so work must be cut where its step lies.
    bool actAtSteps() const {
        return crashAfter || hangAfter || number(QStringLiteral("step-delay")) > 0;
    }

    // The faults for `mode` in `table` (the file's text followed by the variable's).
    static Faults parse(const QString& table, const QString& mode);
    // The faults for `mode` from the file and the variable.
    static Faults load(const QString& mode);
};

// The faults of this run, set once by main.
Faults& faults();

// Marks one unit of work (one message, say). The run dies by SIGKILL at the step after the
// "crash-after" count, or stops there for good after the "hang-after" count (until a signal
// ends it), leaving whatever it was writing half done; "step-delay" slows each step.
void faultStep();

// Marks one write of the kind the fault `crashIn` names ("crash-in-block", say): set to N, the
// run dies by SIGKILL at its write N+1, leaving the writes before it done and none after.
void crashPoint(const QString& crashIn);

// Stops the run for good here (until a signal ends it), after telling a waiting test so in
// "standin-hung.txt" in the mailbox root.
[[noreturn]] void hangForGood();
