#pragma once
#include <QList>
#include <QString>

// The answers of the engine's read-only questions: a dry run ("simulate") and the latest
// messages of a folder ("preview").
namespace TrialAnswers {

// One folder line of a dry run: an "R" line (label = folder path, add, had, problems from the
// sixth field) or an "E" line (error set, problem = its text).
struct SimFolder {
    QString label;
    qint64 add = 0;
    qint64 had = 0;
    qint64 problems = 0;
    QString problemsText; // the sixth field as written
    bool error = false;
    QString problem;
};

struct Simulation {
    qint64 add = 0;
    qint64 had = 0;
    qint64 folders = 0;
    QList<SimFolder> lines; // in answer order
};

// "R" lines of six or more fields add to the sums; "E" lines of three or more are listed;
// every other line is ignored. Counts are digits without a sign; any other text counts as 0.
// The sums stay at the 64-bit limit instead of overflowing.
Simulation readSimulation(const QString& answer);

struct PreviewLine {
    QString subject; // may be empty; the caller shows its no-subject text
    QString sender;
    QString time; // as written, with "T" replaced by a blank
};

// The preview file's lines, newest first (the file lists them oldest first). Lines of fewer
// than three fields, and lines with neither subject nor sender, are skipped.
QList<PreviewLine> readPreview(const QString& text);

} // namespace TrialAnswers
