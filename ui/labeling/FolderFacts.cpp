/*
 * Describes one folder by looking its id up in the current plan; the id is the only state kept.
 * node() is the shared lookup and may give null, which the callers turn into an empty name, false
 * or zero. Some getters build on others, as pillA11y() does on name() and pillText(), so a change
 * to one shows up in the texts composed from it.
 */
#include "ui/labeling/FolderFacts.h"

namespace {
const QString kArrow = QStringLiteral(" › ");
}

void FolderFacts::setFolder(const QString& id) {
    // Setting the same id again stays silent, so QML bindings are not evaluated for nothing.
    if (id == folder_) return;
    folder_ = id;
    emit stateChanged();
}

// Looked up on each call instead of being stored, because the plan can change under the same
// folder id.
const LNode* FolderFacts::node() const {
    return model() ? model()->labeling()->plan().node(folder_) : nullptr;
}

// Uses the model without a check, so callers must have tested model() first.
QString FolderFacts::noLabel() const {
    return model()->t(QStringLiteral("ready.noLabel"));
}

QString FolderFacts::name() const {
    return node() ? node()->name : QString();
}

bool FolderFacts::fixed() const {
    return node() && node()->fixed;
}

QString FolderFacts::pillText() const {
    if (!model()) return {};
    return model()->labeling()->plan().effective(folder_).value_or(noLabel());
}

QString FolderFacts::pillState() const {
    // Without a model this is the text for PillState::none, not an empty string.
    return rawValue(model() ? model()->labeling()->plan().state(folder_) : PillState::none);
}

QString FolderFacts::pillA11y() const {
    if (!model()) return {};
    return model()->t(QStringLiteral("ready.pill.a11y"),
                      {{QStringLiteral("f"), name()}, {QStringLiteral("l"), pillText()}});
}

bool FolderFacts::byYears() const {
    return model() && model()->labeling()->plan().byYears.contains(folder_);
}

// A folder already marked by years keeps its box when the options switch is off, so the mark stays
// visible. The plan must allow the mark in either case.
bool FolderFacts::yearsBox() const {
    return model() && model()->labeling()->plan().canMarkByYears(folder_) &&
           (model()->showYearOptions() || byYears());
}

QString FolderFacts::yearLineOf(const QStringList& labels, const QString& moreText) {
    // mid() returns what there is when the list is shorter than three. Five labels give the first
    // three, a space and moreText; exactly three give no tail.
    QString line = labels.mid(0, 3).join(QStringLiteral(" · "));
    if (labels.size() > 3) line += u' ' + moreText;
    return line;
}

QString FolderFacts::yearLine() const {
    // A true byYears() also proves that a model is set, which the lines below depend on.
    if (!byYears()) return {};
    const QStringList labels = model()->labeling()->plan().labels(folder_);
    // The number passed is zero or negative for three labels or fewer, such as -1 for two, but
    // yearLineOf() then leaves this text out.
    return yearLineOf(labels,
                      model()->t(QStringLiteral("ready.moreYears"),
                                 {{QStringLiteral("n"), QString::number(labels.size() - 3)}}));
}

QString FolderFacts::parents() const {
    if (!model()) return {};
    QStringList names = model()->labeling()->plan().pathNames(folder_);
    // removeLast() needs a non-empty list, and an id without a path may give none. A path of one
    // name leaves an empty text.
    if (!names.isEmpty()) names.removeLast();
    return names.join(kArrow);
}

QString FolderFacts::path() const {
    return model() ? model()->labeling()->plan().pathNames(folder_).join(kArrow) : QString();
}

QString FolderFacts::total() const {
    return model() ? model()->num(model()->labeling()->plan().subtreeTotal(folder_)) : QString();
}

QString FolderFacts::toLabel() const {
    return model() ? model()->num(model()->labeling()->plan().toLabel(folder_)) : QString();
}

QString FolderFacts::subfolders() const {
    // A folder missing from the plan shows a formatted 0, while a missing model shows nothing.
    return model() ? model()->num(node() ? node()->desc : 0) : QString();
}

QString FolderFacts::own() const {
    return model() ? model()->num(node() ? node()->own : 0) : QString();
}

int FolderFacts::depth() const {
    return node() ? node()->depth : 0;
}

QString FolderFacts::labelLine() const {
    if (!model()) return {};
    return model()->t(
        QStringLiteral("adv.labelLine"),
        {{QStringLiteral("l"), model()->labeling()->plan().labelText(folder_).value_or(noLabel())},
         {QStringLiteral("k"), toLabel()}});
}

QString FolderFacts::previewTitle() const {
    return model() ? model()->t(QStringLiteral("adv.preview"), {{QStringLiteral("n"), own()}})
                   : QString();
}

QList<QMetaObject::Connection> FolderFacts::follow(Model& m) {
    return on(m.labeling(), &LabelingFlow::planChanged) + on(&m, &Model::showYearOptionsChanged);
}
