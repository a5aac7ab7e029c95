#include "ui/freespace/ReviewRows.h"

#include "freespace/CleanupModel.h"
#include "model/Model.h"
#include "ui/freespace/ReviewMarks.h"

namespace {

// Past this many runs of rows coming or going, the list is laid out anew: moving each run in
// place costs a pass over the rows.
constexpr int kMaxRunsInPlace = 32;

const QString& pathOf(const Cleanup::Candidate& c) {
    return c.meta.path;
}

// How many runs of rows come or go from `rows` to `next`, counted up to `limit`: one pass over
// both, which follow the order of one plan.
int changedRuns(const QList<Cleanup::Candidate>& rows, const QList<Cleanup::Candidate>& next,
                int limit) {
    QSet<QString> after;
    after.reserve(next.size());
    for (const Cleanup::Candidate& c : next)
        after.insert(pathOf(c));
    int runs = 0;
    enum { same, going, coming } last = same;
    const auto count = [&](decltype(last) now) {
        if (now != same && now != last) ++runs;
        last = now;
    };
    qsizetype i = 0, j = 0;
    while ((i < rows.size() || j < next.size()) && runs <= limit) {
        if (i < rows.size() && j < next.size() && pathOf(rows[i]) == pathOf(next[j])) {
            count(same);
            ++i, ++j;
        } else if (i < rows.size() && (j == next.size() || !after.contains(pathOf(rows[i])))) {
            count(going);
            ++i;
        } else {
            count(coming);
            ++j;
        }
    }
    return runs;
}

} // namespace

ReviewRows::ReviewRows(const ReviewMarks& marks, QObject* parent)
    : InPlaceListModel(parent), marks_(marks) {}

int ReviewRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QHash<int, QByteArray> ReviewRows::roleNames() const {
    return {{PathRole, "path"},
            {SubjectRole, "subject"},
            {DetailRole, "detail"},
            {KeptRole, "kept"},
            {HighlightedRole, "highlighted"}};
}

QVariant ReviewRows::data(const QModelIndex& index, int role) const {
    if (!model_ || !index.isValid() || index.row() >= rows_.size()) return {};
    const Cleanup::Meta& meta = rows_[index.row()].meta;
    switch (role) {
    case PathRole:
        return meta.path;
    case SubjectRole:
        return meta.subject.isEmpty() ? model_->t(QStringLiteral("cl.nosubject")) : meta.subject;
    case DetailRole:
        return detail(meta);
    case KeptRole:
        return kept_.contains(meta.path);
    case HighlightedRole:
        return marks_.highlighted(meta.path);
    default:
        return {};
    }
}

QString ReviewRows::detail(const Cleanup::Meta& meta) const {
    QStringList parts{meta.folder.isEmpty() ? model_->t(QStringLiteral("cl.nofolder"))
                                            : CleanupModel::shortFolder(meta.folder)};
    if (!meta.received.isEmpty()) parts << meta.received.left(10);
    if (manyAccounts_) parts << model_->accLabel(meta.account);
    return parts.join(QStringLiteral(" · "));
}

void ReviewRows::show(const QList<Cleanup::Candidate>& listed, const QSet<QString>& kept,
                      bool manyAccounts) {
    const bool keptChanged = kept != kept_;
    const bool detailChanged = manyAccounts != manyAccounts_;
    kept_ = kept;
    manyAccounts_ = manyAccounts;
    // A row is its message's path: within one plan a path always names the same message.
    const bool sameRows =
        rows_.size() == listed.size() &&
        std::equal(rows_.cbegin(), rows_.cend(), listed.cbegin(),
                   [](const auto& a, const auto& b) { return pathOf(a) == pathOf(b); });
    if (sameRows) {
        QList<int> roles;
        if (keptChanged) roles << KeptRole;
        if (detailChanged) roles << DetailRole;
        if (!roles.isEmpty()) redraw(roles);
        return;
    }
    const qsizetype before = rows_.size();
    // An empty list before or after has nothing to keep in place: laid out anew, the rows share
    // the result's list instead of copying it row by row.
    if (!rows_.isEmpty() && !listed.isEmpty() &&
        changedRuns(rows_, listed, kMaxRunsInPlace) <= kMaxRunsInPlace) {
        syncRows(rows_, listed, pathOf);
        if (keptChanged || detailChanged) redraw({KeptRole, DetailRole});
        return;
    }
    beginResetModel();
    rows_ = listed;
    endResetModel();
    if (rows_.size() != before) emit countChanged();
}

void ReviewRows::redrawHighlights() {
    redraw({HighlightedRole});
}

void ReviewRows::redraw(const QList<int>& roles) {
    if (rows_.isEmpty()) return;
    emit dataChanged(index(0), index(int(rows_.size() - 1)), roles);
}
