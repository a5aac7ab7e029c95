/*
 * Keeps the tables up to date after a labeling run: a row for each folder's run and the applied
 * stamp on the rule, plus the account names for a history line.
 */
#include "standin/RunRecords.h"

#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "foundation/Tables.h"
#include "standin/Mailbox.h"

namespace RunRecords {

bool appendRun(const RunEntry& entry) {
    const QString line =
        Tables::row({entry.ts, entry.fid, entry.acc, entry.label, QString::number(entry.added),
                     QString::number(entry.secs), entry.src});
    Paths::ensure();
    return Files::append(Paths::runs(), line.toUtf8());
}

bool markApplied(const QString& key, const QString& stamp) {
    QList<ConfigRow> rows = Config::read();
    bool changed = false;
    for (ConfigRow& row : rows) {
        if (row.key() != key) continue;
        row.pending = false;
        row.applied = stamp;
        changed = true;
    }
    // A key that no row has, as when the rule was deleted during the run, writes nothing and still
    // counts as success.
    return !changed || Config::write(rows);
}

QString accountsText(const QList<ConfigRow>& rows) {
    QStringList names;
    for (const ConfigRow& row : rows) {
        const QString name =
            row.acc == Mailbox::kLocalAccount ? QStringLiteral("On this Mac") : row.acc;
        // Compared under the displayed name, so the local account appears once however many rules
        // it has.
        if (!names.contains(name)) names.append(name);
    }
    return names.join(QStringLiteral(", "));
}

} // namespace RunRecords
