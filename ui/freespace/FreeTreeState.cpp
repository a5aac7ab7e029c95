#include "ui/freespace/FreeTreeState.h"

#include "ui/freespace/FreeTree.h"

namespace {

QString counts(const Model& m, int n, qint64 bytes) {
    return m.countText(n) + QStringLiteral(" · ") + CleanupModel::size(bytes);
}

} // namespace

FreeTreeState::FreeTreeState(QObject* parent)
    : ModelStateReader(parent),
      groups_({"key", "kind", "name", "depth", "counts", "hasKids", "open"}),
      lone_({"name", "note"}) {}

QList<QMetaObject::Connection> FreeTreeState::follow(Model& m) {
    const auto redo = [this] { reread(); };
    const CleanupModel* c = m.cleanup();
    return {connect(c, &CleanupModel::summaryChanged, this, redo),
            connect(c, &CleanupModel::proFolderChanged, this, redo),
            connect(c, &CleanupModel::proYearChanged, this, redo),
            connect(&m, &Model::modeChanged, this, redo),
            connect(m.scan(), &ScanFlow::accountTypesChanged, this, redo),
            connect(m.exports(), &KnownExports::lastExportChanged, this, redo),
            connect(m.exports(), &KnownExports::earlierExportsChanged, this, redo),
            connect(m.exports(), &KnownExports::exportAccCacheChanged, this, redo)};
}

void FreeTreeState::toggle(const QString& id) {
    if (!toggled_.remove(id)) toggled_.insert(id);
    reread();
}

void FreeTreeState::reread() {
    const Model* m = model();
    if (!m) return;
    const CleanupModel& c = *m->cleanup();
    const QList<CleanupModel::FreeGroup> groups =
        m->mode() == AppMode::pro ? c.proGroups() : c.summaryGroups();
    QList<KeyedListModel::Row> rows;
    int folderRows = 0;
    QSet<QString> grouped;
    for (const CleanupModel::FreeGroup& g : groups) {
        grouped.insert(g.acc);
        // An account row's key cannot be a folder row's, which begins with the account name.
        const QString accountKey = QChar(0x0002) + g.acc;
        rows.append({accountKey,
                     {accountKey, QStringLiteral("account"), m->accLabel(g.acc), 0,
                      counts(*m, g.n(), g.bytes()), false, false}});
        for (const FreeTree::TreeRow& r : FreeTree::treeRows(g, toggled_)) {
            rows.append({r.id,
                         {r.id, QStringLiteral("folder"), r.name, r.depth, counts(*m, r.n, r.bytes),
                          r.hasKids, r.open}});
            ++folderRows;
        }
    }
    groups_.sync(rows);

    const QStringList exported = m->exports()->exportedAccounts();
    QStringList names = m->scan()->accountTypes().keys(); // a map: in ascending order
    QList<KeyedListModel::Row> lone;
    for (const QString& name : std::as_const(names)) {
        if (grouped.contains(name)) continue;
        const QString note = exported.contains(name) ? QStringLiteral("cl.acc.nothing")
                                                     : QStringLiteral("cl.acc.noExport");
        lone.append({name, {m->accLabel(name), m->t(note)}});
    }
    lone_.sync(lone);

    scrolls_ = folderRows > plainRows;
    anyAccount_ = !groups.isEmpty() || !lone.isEmpty();
    planNone_ = c.summary().has_value() && !anyAccount_;
    emit stateChanged();
}
