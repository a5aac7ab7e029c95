/*
 * Parses the engine's label report, where each fitting line replaces the one before; a file that
 * cannot be read counts as empty text and gives the defaults.
 */
#include "model/LabelOutcome.h"

#include "foundation/TableReading.h"

LabelOutcome LabelOutcome::read(const QString& path) {
    return parse(Tables::readUtf8(path, Tables::kMaxNoteBytes).value_or(QString()));
}

LabelOutcome LabelOutcome::parse(const QString& text) {
    LabelOutcome out;
    for (const QString& line : Tables::splitLines(text)) {
        const QStringList f = line.split(u'\t');
        if (f.size() < 4 || f[0] != u"OK") continue;
        out = {true, Tables::readInt(f[1]), Tables::readInt(f[3])};
    }
    return out;
}
