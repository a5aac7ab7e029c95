/*
 * Builds the rows of the export page from the model and passes the user's clicks on to it. Watched
 * model signals all end in refresh(), which makes a complete new list of entries, merges it into
 * rows_ by folder and then updates the page texts. Folders that cannot be reached also need a
 * place, which is looked up in the background and cached until the folder is reachable again; its
 * arrival causes another refresh(). Clicks do not edit rows_ themselves.
 */
#include "ui/exports/ExportList.h"

#include "export/AddedExports.h"
#include "foundation/ExportLocations.h"
#include "model/Fmt.h"
#include "platform/OffMain.h"

namespace {

using Kind = ExportState::Kind;

// syncRows() pairs old and new entries by this key, so "/x/Mail" and "/x/Mail/" are the same row.
QString keyOf(const ExportList::Entry& entry) {
    return ExportLocations::normalize(entry.e.root);
}

} // namespace

// No default label, so compilers can warn when a tone is added; a value outside the enum ends as
// "secondary".
QString ExportList::toneName(LineTone tone) {
    switch (tone) {
    case LineTone::ok:
        return QStringLiteral("ok");
    case LineTone::warn:
        return QStringLiteral("warn");
    case LineTone::secondary:
        break;
    }
    return QStringLiteral("secondary");
}

ExportList::ExportList(QObject* parent) : InPlaceListModel(parent), ops_(exportOps()) {}

void ExportList::setModel(Model* model) {
    if (model_ == model) return;
    // Without this, the previous model would go on triggering refresh() for a list that no longer
    // shows it.
    for (const auto& c : std::as_const(watch_))
        disconnect(c);
    watch_.clear();
    model_ = model;
    if (model_) {
        // Everything a row or the page reads; the plain stop flags change together with
        // `earlierVerify`.
        const KnownExports* exports = model_->exports();
        for (auto signal :
             {&KnownExports::lastExportChanged, &KnownExports::earlierExportsChanged,
              &KnownExports::earlierStatesChanged, &KnownExports::earlierVerifyChanged,
              &KnownExports::earlierNoteChanged, &KnownExports::exportStateChanged,
              &KnownExports::exportCheckedAtChanged, &KnownExports::verifyProgressChanged,
              &KnownExports::verifyNoteChanged, &KnownExports::exportAccChanged,
              &KnownExports::exportAccCacheChanged, &KnownExports::exportOpenFailedChanged,
              &KnownExports::exportAdminBusyChanged, &KnownExports::canAdminExportsChanged})
            watch_ << connect(exports, signal, this, &ExportList::refresh);
        watch_ << connect(model_, &Model::modeChanged, this, &ExportList::refresh);
    }
    // Runs before modelChanged(), so its handlers find the new rows and texts; with a null model
    // it empties them.
    refresh();
    emit modelChanged();
}

// The operations take part in choosing the chips, so the rows have to be built again.
void ExportList::setOps(const ExportOps& ops) {
    ops_ = ops;
    refresh();
}

// An empty last root means there is no last export, and then no row becomes the card.
bool ExportList::isLast(const Model& m, const ExportInfo& e) {
    const QString last = m.exports()->lastExport().root;
    return !last.isEmpty() &&
           ExportLocations::normalize(e.root) == ExportLocations::normalize(last);
}

QString ExportList::lastLineOf(const Model& m, const QList<ExportInfo>& listed) {
    // Tested before the mode, so the standard mode also says that nothing was exported yet,
    // although it shows no date.
    if (listed.isEmpty()) return m.t(QStringLiteral("exp.never"));
    if (m.mode() == AppMode::standard) return {};
    const ExportInfo& first = listed.first();
    return m.t(QStringLiteral("exp.last"), {{QStringLiteral("d"), Fmt::when(first.at)},
                                            {QStringLiteral("n"), m.countText(first.count)}});
}

// Called again on each refresh() for an unreachable folder. The first call starts the lookup,
// calls before the answer get a default place, and later ones get the cached place. The root stays
// in placesAsked_ after the answer, so one spell of being unreachable costs one lookup.
ExportPlace ExportList::placeOf(const QString& root) {
    if (const auto found = places_.constFind(root); found != places_.cend()) return *found;
    if (!placesAsked_.contains(root)) {
        placesAsked_.insert(root);
        // The worker gets its own copy of root and touches no member; both containers are used
        // only outside it.
        platform::offMain(
            this, [root] { return exportPlace(root); },
            [this, root](const ExportPlace& place) {
                if (!placesAsked_.contains(root)) return; // reachable again meanwhile
                places_.insert(root, place);
                // Builds the row once more; this time placeOf() finds the root in places_, so the
                // cycle ends here.
                refresh();
            });
    }
    return {};
}

ExportLines ExportList::linesOf(const Model& m, const ExportState& state, const ExportInfo& e,
                                const QString& checkedAt) {
    // Stays empty for folders in other states, so no lookup is started for them.
    std::optional<ExportPlace> place;
    if (state.kind == Kind::unavailable) place = placeOf(e.root);
    return exportLines(m, state, e, checkedAt, place);
}

// Reads the last export's own record, state, progress and note, not the listed record that
// refresh() matched to it by folder.
ExportList::Entry ExportList::cardEntry(const Model& m) {
    const ExportState& state = m.exports()->exportState();
    // In the standard mode a state that counts as quiet hides both the hint and the destination
    // line; the state line itself stays.
    const bool quiet = m.mode() == AppMode::standard && state.quietInStandard();
    Entry entry;
    entry.e = m.exports()->lastExport();
    entry.card = true;
    entry.lines = linesOf(m, state, entry.e, m.exports()->exportCheckedAt());
    entry.hint = quiet ? QString() : entry.lines.hint;
    entry.checking = state.kind == Kind::checking;
    entry.progress = entry.checking ? m.exports()->verifyProgress() : 0;
    // The note tells of the previous full check, so it gives way while a new one runs.
    entry.note = entry.checking ? QString() : m.exports()->verifyNote();
    entry.showDest = !quiet;
    entry.chips = ExportActions::card(state, m.mode(), m.exports()->canAdminExports(), ops_);
    entry.openFailed = m.exports()->exportOpenFailed();
    return entry;
}

// Counterpart of cardEntry() for the other exports. Fields it leaves alone keep their defaults:
// not a card, destination shown, no warning about opening.
ExportList::Entry ExportList::rowEntry(const Model& m, const ExportInfo& e) {
    // A folder without a recorded state counts as unknown. This map and the two below are searched
    // by the root as recorded, without normalize().
    const ExportState state =
        m.exports()->earlierStates().value(e.root, ExportState::of(Kind::unknown));
    Entry entry;
    entry.e = e;
    entry.lines = linesOf(m, state, e, {});
    entry.hint = entry.lines.hint;
    // Here a running check is known from the presence of the root in earlierVerify(), not from the
    // state's kind as on the card, which is why it is passed to ExportActions::row() separately.
    entry.checking = m.exports()->earlierVerify().contains(e.root);
    entry.progress = m.exports()->earlierVerify().value(e.root, 0);
    entry.note = entry.checking ? QString() : m.exports()->earlierNote().value(e.root);
    entry.chips =
        ExportActions::row(state, entry.checking, m.mode(), m.exports()->canAdminExports(), ops_);
    return entry;
}

void ExportList::refresh() {
    // Must come before the entries are built, or they could use the place of a folder that has
    // since come back.
    forgetReachablePlaces();
    QList<Entry> next;
    QString line, shown, busy;
    QStringList accounts;
    if (model_) {
        const Model& m = *model_;
        shown = m.exports()->shownExportAcc();
        accounts = m.exports()->exportedAccounts();
        const QList<ExportInfo> listed = m.exports()->exportsFor(shown);
        line = lastLineOf(m, listed);
        for (const ExportInfo& e : listed)
            next << (isLast(m, e) ? cardEntry(m) : rowEntry(m, e));
        busy = m.exports()->exportAdminBusy().value_or(QString());
    }
    syncRows(rows_, next, keyOf);
    // One signal serves all four texts and is sent only if one of them differs, so a progress tick
    // that changes a single row does not disturb the page around the list.
    if (line != lastLine_ || accounts != accounts_ || shown != shownAccount_ || busy != busyText_) {
        lastLine_ = line;
        accounts_ = accounts;
        shownAccount_ = shown;
        busyText_ = busy;
        emit pageChanged();
    }
}

// A folder reachable again may come back elsewhere: its place is looked up anew next time.
void ExportList::forgetReachablePlaces() {
    // Holds the same root strings that cardEntry() and rowEntry() hand to placeOf(), so the keys
    // can be compared directly.
    QSet<QString> unreachable;
    if (model_) {
        if (model_->exports()->exportState().kind == Kind::unavailable)
            unreachable.insert(model_->exports()->lastExport().root);
        for (auto it = model_->exports()->earlierStates().cbegin();
             it != model_->exports()->earlierStates().cend(); ++it)
            if (it.value().kind == Kind::unavailable) unreachable.insert(it.key());
    }
    // Both containers shrink to the same set. If folder A is back and B is still away, A is
    // dropped from both and B keeps its place without a second lookup.
    placesAsked_.intersect(unreachable);
    // erase() returns the following element, so the loop advances only when it keeps one.
    for (auto it = places_.begin(); it != places_.end();)
        it = unreachable.contains(it.key()) ? std::next(it) : places_.erase(it);
}

int ExportList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant ExportList::data(const QModelIndex& index, int role) const {
    // Also refuses rows beyond the end and indexes of other models, so rows_.at() below gets an
    // existing row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry& entry = rows_.at(index.row());
    switch (role) {
    case RootRole:
        return entry.e.root;
    case AtRole:
        return entry.e.at;
    case DestRole:
        return entry.e.dest;
    case CardRole:
        return entry.card;
    case MainRole:
        return entry.lines.main;
    case ToneRole:
        return toneName(entry.lines.tone);
    case HintRole:
        return entry.hint;
    case CheckingRole:
        return entry.checking;
    case ProgressRole:
        return entry.progress;
    case NoteRole:
        return entry.note;
    case ShowDestRole:
        return entry.showDest;
    case ChipsRole:
        return entry.chips.keys;
    case MoreRole:
        return entry.chips.more;
    case OpenFailedRole:
        return entry.openFailed;
    default:
        return {};
    }
}

QHash<int, QByteArray> ExportList::roleNames() const {
    return {{RootRole, "root"},         {AtRole, "at"},
            {DestRole, "dest"},         {CardRole, "card"},
            {MainRole, "main"},         {ToneRole, "tone"},
            {HintRole, "hint"},         {CheckingRole, "checking"},
            {ProgressRole, "progress"}, {NoteRole, "note"},
            {ShowDestRole, "showDest"}, {ChipsRole, "chips"},
            {MoreRole, "more"},         {OpenFailedRole, "openFailed"}};
}

QString ExportList::title(const QString& key) const {
    return model_ ? model_->t(key) : key;
}

void ExportList::run(const QString& key, int row) {
    if (!model_ || row < 0 || row >= rows_.size()) return;
    // A copy, because the action can make the model signal, and the refresh() that follows may
    // replace this row during the call.
    const Entry entry = rows_.at(row);
    // The chip list is what was drawn; a key not in it is not offered in this state.
    if (!entry.chips.keys.contains(key)) return;
    ExportActions::run(*model_->exports(), ops_, key, entry.e, entry.card);
}

// Only rows that show the More menu can be moved or removed; an operation that is not set makes
// the click do nothing.
void ExportList::move(int row) {
    if (!model_ || row < 0 || row >= rows_.size() || !rows_.at(row).chips.more) return;
    if (ops_.move) ops_.move(*model_->exports(), rows_.at(row).e);
}

void ExportList::remove(int row) {
    if (!model_ || row < 0 || row >= rows_.size() || !rows_.at(row).chips.more) return;
    if (ops_.remove) ops_.remove(*model_->exports(), rows_.at(row).e);
}

void ExportList::chooseAccount(const QString& account) {
    // The shown account and the rows follow through refresh() once the model signals the change.
    if (model_) model_->exports()->setExportAcc(account);
}
