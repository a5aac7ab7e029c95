/*
 * Reads the account names on offer and works out which start chosen.
 */
#include "model/AccountChoice.h"

#include "foundation/TableReading.h"

namespace AccountChoice {

QStringList read(const QString& path) {
    QStringList names;
    for (const QString& line : Tables::splitLines(Tables::readUtf8(path).value_or(QString())))
        if (!line.isEmpty()) names.append(line);
    return names;
}

QSet<QString> preselect(const QStringList& names, const QString& saved) {
    QSet<QString> chosen;
    // Names no longer offered drop out. An empty `saved` splits into one empty name, which read
    // never returns.
    for (const QString& name : saved.split(u'|'))
        if (names.contains(name)) chosen.insert(name);
    if (chosen.isEmpty() && names.size() <= 3) chosen = QSet<QString>(names.begin(), names.end());
    return chosen;
}

} // namespace AccountChoice
