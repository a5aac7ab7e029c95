/*
 * Parses the engine's tab-separated text line by line, keeping no state between calls.
 */
#include "model/TrialAnswers.h"

#include "foundation/Saturating.h"
#include "foundation/TableReading.h"

namespace TrialAnswers {
namespace {

qint64 count(const QString& field) {
    return Tables::readDigits(field).value_or(0);
}

} // namespace

Simulation readSimulation(const QString& answer) {
    Simulation sim;
    for (const QString& line : Tables::splitLines(answer)) {
        const QStringList f = line.split(u'\t');
        if (f.size() >= 6 && f[0] == u"R") {
            // The fields "R", "Inbox", "3", "10", "0", "2" give add 3, had 10 and problems 2; the
            // fifth is not read.
            SimFolder folder{f[1], count(f[2]), count(f[3]), count(f[5]), f[5], false, {}};
            Saturating::addTo(sim.add, folder.add);
            Saturating::addTo(sim.had, folder.had);
            ++sim.folders;
            sim.lines.append(folder);
        } else if (f.size() >= 3 && f[0] == u"E") {
            // A failed folder is listed but not counted in sim.folders.
            sim.lines.append({f[1], 0, 0, 0, {}, true, f[2]});
        }
    }
    return sim;
}

QList<PreviewLine> readPreview(const QString& text) {
    QList<PreviewLine> rows;
    for (const QString& line : text.split(u'\n')) {
        const QStringList f = line.split(u'\t');
        if (f.size() < 3 || (f[0].isEmpty() && f[1].isEmpty())) continue;
        QString time = f[2];
        // Prepending reverses the file's order. replace() edits in place, hence the copy of the
        // const field.
        rows.prepend({f[0], f[1], time.replace(u'T', u' ')});
    }
    return rows;
}

} // namespace TrialAnswers
