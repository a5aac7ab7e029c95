/*
 * Presents the controller's mailbox measurement as plain values and two row lists. The getters
 * hold no copy: they ask the controller on each read, and without a model they give empty values.
 * Only the folder and category lists are stored, and reread() fills them again from the last
 * report. appeared(), choose() and measure() pass the user's actions on to the controller, whose
 * signals then bring the new state back.
 */
#include "ui/freespace/SizesState.h"

#include "ui/freespace/ScanAccounts.h"

#include <cmath>

SizesState::SizesState(QObject* parent)
    : ModelStateReader(parent), folders_({"name", "counts", "share"}),
      categories_({"name", "counts", "share"}) {}

QList<QMetaObject::Connection> SizesState::follow(Model& m) {
    // A new report goes to reread(), because the two lists must be filled from it; the signals
    // given to on() concern values that the getters read afresh.
    const CleanupModel* c = m.cleanup();
    const auto redo = [this] { reread(); };
    QList<QMetaObject::Connection> out =
        on(c, &CleanupModel::sizeAccountsChanged, &CleanupModel::sizeAccountChanged,
           &CleanupModel::sizeBusyChanged, &CleanupModel::sizeFractionChanged,
           &CleanupModel::busyChanged, &CleanupModel::busyTextChanged, &CleanupModel::stageChanged);
    out << connect(c, &CleanupModel::sizeResultChanged, this, redo);
    // The engine could not list the accounts while another job held it: they are asked again.
    out << connect(c, &CleanupModel::workingChanged, this, [this] {
        // Accounts already offered are not asked for again each time a job ends.
        if (!model()->cleanup()->working() && accounts().isEmpty()) appeared();
    });
    return out;
}

void SizesState::reread() {
    const Model* m = model();
    const std::optional<SizeReport::Result> r =
        m ? m->cleanup()->sizeResult() : std::optional<SizeReport::Result>();
    // Without a report both lists are synced to no rows, which empties them. fill() uses model()
    // only inside its loop, so a missing model, which means no rows, does no harm there. Both
    // lists measure their bars against the same total.
    fill(folders_, r ? r->folders : QList<SizeReport::Row>{}, r ? r->total.bytes : 0, true);
    fill(categories_, r ? r->categories : QList<SizeReport::Row>{}, r ? r->total.bytes : 0, false);
    emit stateChanged();
}

void SizesState::fill(KeyedListModel& list, const QList<SizeReport::Row>& rows, qint64 total,
                      bool folders) {
    QList<KeyedListModel::Row> out;
    // first() must not be asked for more rows than there are: 12 rows give 12, 200 give 40. The
    // shares still refer to the whole total, so the bars of a cut list need not add up to 1.
    for (const SizeReport::Row& row : rows.first(std::min<qsizetype>(rows.size(), listed))) {
        const QString counts = model()->t(QStringLiteral("cl.sz.row"),
                                          {{QStringLiteral("c"), model()->countText(row.count)},
                                           {QStringLiteral("s"), CleanupModel::size(row.bytes)}});
        const QString name = CleanupModel::shortFolder(row.name);
        out.append({row.id(),
                    {folders ? model()->placeLabel(name) : name, counts, share(row.bytes, total)}});
    }
    list.sync(out);
}

double SizesState::share(qint64 bytes, qint64 total) {
    // 250 of 1000 bytes give 0.25; a total of 0 gives 0.0 instead of a division by zero.
    return total >= 1 ? double(bytes) / double(total) : 0.0;
}

int SizesState::percent(double fraction) {
    // 0.125 becomes 12.5 and rounds to 13.
    return int(std::lround(fraction * 100.0));
}

QStringList SizesState::accounts() const {
    return model() ? model()->cleanup()->sizeAccounts() : QStringList();
}

QStringList SizesState::accountNames() const {
    // Renamed in place, so each name keeps the position of its account. The loop runs only when
    // there are accounts, and then there is a model.
    QStringList names = accounts();
    for (QString& name : names)
        name = model()->accLabel(name);
    return names;
}

QString SizesState::account() const {
    return model() ? model()->cleanup()->sizeAccount() : QString();
}

bool SizesState::canMeasure() const {
    return model() && !measuring() && !model()->cleanup()->busy() && !account().isEmpty();
}

bool SizesState::measuring() const {
    return model() && model()->cleanup()->sizeBusy();
}

QString SizesState::statusText() const {
    // False without a model as well, so the lines below can use model() unchecked.
    if (!measuring()) return {};
    const std::optional<double> f = model()->cleanup()->sizeFraction();
    const QString name = model()->accLabel(account());
    // No reading yet is not the same as a reading of 0: the first says that the measurement is
    // starting, the second shows 0 percent.
    if (!f) return model()->t(QStringLiteral("cl.sz.starting"), {{QStringLiteral("a"), name}});
    return model()->t(
        QStringLiteral("cl.sz.progress"),
        {{QStringLiteral("a"), name}, {QStringLiteral("p"), QString::number(percent(*f))}});
}

QString SizesState::waitText() const {
    // A measurement of its own is left out here, since statusText() already describes it.
    if (!model() || measuring() || !model()->cleanup()->busy()) return {};
    // A removal run keeps the busy text of the review before it.
    if (model()->cleanup()->stage() == CleanupModel::Stage::running)
        return model()->t(QStringLiteral("cl.sz.waitRun"));
    return model()->cleanup()->busyText();
}

double SizesState::fraction() const {
    return model() ? model()->cleanup()->sizeFraction().value_or(0.0) : 0.0;
}

bool SizesState::hasResult() const {
    return model() && model()->cleanup()->sizeResult().has_value();
}

QString SizesState::totalLine() const {
    if (!hasResult()) return {};
    const SizeReport::Row& total = model()->cleanup()->sizeResult()->total;
    return model()->t(QStringLiteral("cl.sz.total"),
                      {{QStringLiteral("c"), model()->countText(total.count)},
                       {QStringLiteral("s"), CleanupModel::size(total.bytes)}});
}

bool SizesState::overlapping() const {
    return hasResult() && model()->cleanup()->sizeResult()->overlapping;
}

bool SizesState::hasCategories() const {
    return hasResult() && !model()->cleanup()->sizeResult()->categories.isEmpty();
}

void SizesState::appeared() {
    if (model()) model()->cleanup()->loadSizeAccounts(scanAccounts(*model()));
}

void SizesState::choose(const QString& account) {
    if (model()) model()->cleanup()->setSizeAccount(account);
}

void SizesState::measure() {
    // Tested again at the call, since another job may have begun after the button was last drawn.
    if (canMeasure()) model()->cleanup()->measure();
}
