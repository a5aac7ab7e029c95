/*
 * Adapts the ArchiveModel to types QML can bind to: optionals become empty strings or -1, dates
 * become day texts and presets become menu positions. Reads go straight to the model, and its
 * change signals are passed on under this class's own. Operations go the other way; those that
 * change a filter set the new value first and then call reload(). The view also owns the reader,
 * card and restore states, which work on the same model.
 */
#include "ui/archive/ArchiveView.h"

#include "archive/ArchiveFmt.h"
#include "archive/ArchiveHighlight.h"
#include "archive/ArchiveModel.h"
#include "platform/Clock.h"
#include "ui/archive/ArchiveCardState.h"
#include "ui/archive/ArchiveReaderState.h"
#include "ui/archive/ArchiveRestoreState.h"

#include <QDate>

#include <algorithm>
#include <optional>

namespace {

// Used for both reading and writing, so a day this class hands out is one its setters accept.
const QString dayFormat = QStringLiteral("yyyy-MM-dd");

// A day of the custom range as the model holds it: the start of that local day; none for a
// text that is no day.
std::optional<QDateTime> startOfDay(const QString& day) {
    // A day that does not exist fails here as well: "2023-02-30" has the right shape but gives no
    // date, and the setters then leave the model alone.
    const QDate date = QDate::fromString(day, dayFormat);
    if (!date.isValid()) return std::nullopt;
    return date.startOfDay();
}

// The model's day of the range, today while none was set.
QString dayOf(const QDateTime& time) {
    // Today is only what is shown; the model's own time stays unset until a setter is called.
    return (time.isValid() ? time.date() : platform::clock().now().date()).toString(dayFormat);
}

} // namespace

// The three states are children of this object and are deleted with it; the model is only
// referenced and must outlive them all.
ArchiveView::ArchiveView(ArchiveModel& model, QObject* parent)
    : QObject(parent), model_(model), reader_(new ArchiveReaderState(model, this)),
      card_(new ArchiveCardState(model, this)), restore_(new ArchiveRestoreState(model, this)) {
    ArchiveModel* m = &model;
    connect(m, &ArchiveModel::currentChanged, this, &ArchiveView::currentChanged);
    connect(m, &ArchiveModel::queryChanged, this, &ArchiveView::queryChanged);
    connect(m, &ArchiveModel::presetChanged, this, &ArchiveView::presetChanged);
    connect(m, &ArchiveModel::customFromChanged, this, &ArchiveView::customFromChanged);
    connect(m, &ArchiveModel::customToChanged, this, &ArchiveView::customToChanged);
    connect(m, &ArchiveModel::onlyAttachmentsChanged, this, &ArchiveView::onlyAttachmentsChanged);
    connect(m, &ArchiveModel::showSidebarChanged, this, &ArchiveView::showSidebarChanged);
    // filtering() depends on several inputs, so each of these five also raises filterChanged. Two
    // of the signals thereby serve their own property and this one. A new filter in the model
    // needs an entry here, or `filtering` goes stale in QML.
    for (auto input : {&ArchiveModel::folderChanged, &ArchiveModel::presetChanged,
                       &ArchiveModel::customFromChanged, &ArchiveModel::customToChanged,
                       &ArchiveModel::onlyAttachmentsChanged})
        connect(m, input, this, &ArchiveView::filterChanged);
    connect(m, &ArchiveModel::summaryChanged, this, &ArchiveView::summaryChanged);
    connect(m, &ArchiveModel::resultLineChanged, this, &ArchiveView::resultLineChanged);
    connect(m, &ArchiveModel::searchingChanged, this, &ArchiveView::searchingChanged);
    connect(m, &ArchiveModel::hasMoreChanged, this, &ArchiveView::hasMoreChanged);
    connect(m, &ArchiveModel::indexingChanged, this, &ArchiveView::indexingChanged);
    connect(m, &ArchiveModel::statsChanged, this, &ArchiveView::statsChanged);
    // The selection's place moves with the rows as well.
    connect(m, &ArchiveModel::selectedPathChanged, this, &ArchiveView::selectedPathChanged);
    connect(m, &ArchiveModel::rowsChanged, this, &ArchiveView::selectedPathChanged);
    connect(m, &ArchiveModel::termsChanged, this, &ArchiveView::termsChanged);
    connect(m, &ArchiveModel::folderChanged, this, &ArchiveView::folderChanged);
    connect(m, &ArchiveModel::collapsedChanged, this, &ArchiveView::collapsedChanged);
}

bool ArchiveView::hasExport() const {
    return model_.current().has_value();
}
QString ArchiveView::query() const {
    return model_.query();
}
void ArchiveView::setQuery(const QString& query) {
    model_.setQuery(query);
}

int ArchiveView::preset() const {
    // The position in the same list that presetKeys() and choosePreset() use, so the three agree
    // on what an index means; reordering that list moves them together.
    return int(allArchiveDatePresets().indexOf(model_.preset()));
}

QString ArchiveView::presetKey() const {
    return key(model_.preset());
}
QString ArchiveView::customFrom() const {
    return dayOf(model_.customFrom());
}

void ArchiveView::setCustomFrom(const QString& day) {
    // A text that is no day skips the model, so no change signal follows and the old day stands.
    if (const std::optional<QDateTime> start = startOfDay(day)) model_.setCustomFrom(*start);
}

QString ArchiveView::customTo() const {
    return dayOf(model_.customTo());
}

void ArchiveView::setCustomTo(const QString& day) {
    if (const std::optional<QDateTime> start = startOfDay(day)) model_.setCustomTo(*start);
}
bool ArchiveView::onlyAttachments() const {
    return model_.onlyAttachments();
}
bool ArchiveView::showSidebar() const {
    return model_.showSidebar();
}
void ArchiveView::setShowSidebar(bool show) {
    model_.setShowSidebar(show);
}
bool ArchiveView::searchingText() const {
    return model_.searchingText();
}
bool ArchiveView::filtering() const {
    return model_.filtering();
}
QString ArchiveView::summary() const {
    return model_.summary();
}
QString ArchiveView::resultLine() const {
    return model_.resultLine();
}
bool ArchiveView::searching() const {
    return model_.searching();
}
bool ArchiveView::hasMore() const {
    return model_.hasMore();
}
bool ArchiveView::indexing() const {
    return model_.indexing();
}
bool ArchiveView::hasStats() const {
    return model_.stats().has_value();
}
QString ArchiveView::selectedPath() const {
    // QML gets "" for no selection, and select() takes "" back as none.
    return model_.selectedPath().value_or(QString());
}

// Searches the loaded rows from the top for the selected path, so the third row gives 2. A
// selection that is not among the rows gives -1, just like no selection. The path is converted
// once before the search because the rows hold std::string. The result can change while the
// selection stays: a row inserted above turns 2 into 3, which is why rowsChanged raises
// selectedPathChanged too.
int ArchiveView::selectedIndex() const {
    if (!model_.selectedPath()) return -1;
    const std::string selected = model_.selectedPath()->toStdString();
    const auto& rows = model_.rows();
    const auto at = std::find_if(rows.cbegin(), rows.cend(),
                                 [&](const MailIndex::Row& r) { return r.path == selected; });
    return at == rows.cend() ? -1 : int(at - rows.cbegin());
}

QStringList ArchiveView::terms() const {
    return model_.terms();
}
QAbstractItemModel* ArchiveView::results() const {
    return model_.resultList();
}
QAbstractItemModel* ArchiveView::folders() const {
    return model_.folderList();
}

QStringList ArchiveView::presetKeys() const {
    QStringList keys;
    for (const ArchiveDatePreset preset : allArchiveDatePresets())
        keys.append(key(preset));
    return keys;
}

void ArchiveView::choosePreset(int index) {
    const QList<ArchiveDatePreset>& presets = allArchiveDatePresets();
    // An index outside the menu, such as -1 for no choice, neither changes the preset nor starts a
    // search.
    if (index < 0 || index >= presets.size()) return;
    model_.setPreset(presets[index]);
    // After the setter, so that the search runs with the new preset.
    model_.reload();
}

void ArchiveView::toggleAttachments() {
    // Flips the model's own value rather than taking one from the caller, so the model stays the
    // single holder of the state.
    model_.setOnlyAttachments(!model_.onlyAttachments());
    model_.reload();
}

void ArchiveView::scheduleSearch() {
    model_.scheduleSearch();
}
void ArchiveView::reload() {
    model_.reload();
}
void ArchiveView::clearFilters() {
    model_.clearFilters();
}
void ArchiveView::loadMore() {
    model_.loadMore();
}

void ArchiveView::select(const QString& path) {
    // An empty path clears the selection instead of looking for a message with an empty path.
    model_.select(path.isEmpty() ? std::nullopt : std::optional(path));
}

void ArchiveView::move(int step) {
    model_.move(step);
}
void ArchiveView::openOtherExport() {
    model_.openOtherExport();
}

void ArchiveView::showInFinder() {
    model_.showInFinder();
}

QString ArchiveView::folder() const {
    return model_.folder().value_or(QString());
}

QString ArchiveView::allCount() const {
    // Unknown and zero stay apart: without stats the text is empty, while an export with no
    // messages still gets its number.
    return model_.stats() ? ArchiveModel::number(model_.stats()->count) : QString();
}

QStringList ArchiveView::collapsed() const {
    // The order is that of a hash set and can differ between calls, so use the list for
    // membership, not for positions.
    return {model_.collapsed().cbegin(), model_.collapsed().cend()};
}

void ArchiveView::chooseFolder(const QString& path) {
    // "" becomes no folder, the reverse of what folder() does, so its value can be passed back
    // unchanged.
    model_.setFolder(path.isEmpty() ? std::nullopt : std::optional(path));
    model_.reload();
}

void ArchiveView::toggleFolder(const QString& path) {
    // Works on a copy and hands the whole set back, so the model's setter sees the change.
    // remove() returns true when the folder was folded, which unfolds it; otherwise it is
    // inserted. No reload follows, as the chosen folder stays the same.
    QSet<QString> folded = model_.collapsed();
    if (!folded.remove(path)) folded.insert(path);
    model_.setCollapsed(folded);
}

QString ArchiveView::number(qint64 n) {
    return ArchiveModel::number(n);
}

QString ArchiveView::senderName(const QString& from) {
    return ArchiveFmt::senderName(from);
}

QString ArchiveView::rowDate(double ts, const QString& fallback) {
    return ArchiveFmt::rowDate(ts, fallback);
}

QString ArchiveView::marked(const QString& text, const QStringList& terms) {
    // Marks are looked for in the plain text, and the styled form is built only when there are
    // some.
    const ArchiveHighlight::Marked found = archiveHighlight(text, terms);
    return found.marks.isEmpty() ? QString() : found.styled();
}

QString ArchiveView::folderPlace(const QString& path) const {
    return model_.folderPlace(path);
}
