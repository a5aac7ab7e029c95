/*
 * Serves the pro layout's search and its scrolling to a selected folder. Query, matches and
 * selection live in the labeling flow; the getters format them, and the actions call back into the
 * flow. The exception is wentTo_, which remembers a changed selection until the choice cache
 * reports a change, when scrollTo is emitted.
 */
#include "ui/labeling/ProReadyState.h"

bool ProReadyState::isSearch(const QString& query) {
    // Only spaces and tabs count as blank, so a query made of them shows no result title.
    for (QChar c : query)
        if (c != u' ' && c != u'\t') return true;
    return false;
}

QString ProReadyState::titleText(const Model& m, int matches) {
    return matches == 1
               ? m.t(QStringLiteral("pro.results.one"))
               : m.t(QStringLiteral("pro.results"), {{QStringLiteral("n"), m.num(matches)}});
}

bool ProReadyState::searching() const {
    return model() && isSearch(model()->labeling()->proQuery());
}

QString ProReadyState::title() const {
    return searching() ? titleText(*model(), int(model()->labeling()->proMatches().size()))
                       : QString();
}

QString ProReadyState::noMatch() const {
    // searching() is true only with a model, so the second test may use it unchecked.
    if (!searching() || !model()->labeling()->proMatches().isEmpty()) return {};
    return model()->t(QStringLiteral("pro.noMatch"),
                      {{QStringLiteral("q"), model()->labeling()->proQuery()}});
}

bool ProReadyState::submit() {
    if (!model()) return false;
    const QList<LNode> matches = model()->labeling()->proMatches();
    // front() needs a non-empty list; false tells the caller that nothing was opened.
    if (matches.isEmpty()) return false;
    model()->labeling()->proGo(matches.front().id);
    return true;
}

void ProReadyState::clearSearch() {
    if (model()) model()->labeling()->setProQuery({});
}

void ProReadyState::appeared() {
    if (!model()) return;
    LabelingFlow* l = model()->labeling();
    // Requests the preview for the folder already selected when the view appears; without one,
    // nothing is read.
    if (const std::optional<LNode> node = l->proNode()) l->loadPreview(node->id);
}

// The position counts within the rows of the current account only, so a folder of another account
// gives -1.
int ProReadyState::rowIndex(const QString& id) const {
    if (!model()) return -1;
    const QList<LNode>& rows =
        model()->labeling()->choice()->rowsOf(model()->labeling()->readyAcc());
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].id == id) return int(i);
    return -1;
}

QList<QMetaObject::Connection> ProReadyState::follow(Model& m) {
    LabelingFlow* l = m.labeling();
    QList<QMetaObject::Connection> out =
        on(l, &LabelingFlow::proQueryChanged, &LabelingFlow::planChanged,
           &LabelingFlow::readyAccChanged);
    // The texts depend on how many matches there are, not which, so the count signal is enough.
    out << on(l->choice()->matchesModel(), &KeyedListModel::countChanged);
    // The cache publishes the rows after the selection changed, in a later turn.
    out << connect(l, &LabelingFlow::proSelectedChanged, this, [this] { wentTo_ = true; });
    // The flag is cleared before emitting, so later cache changes do not scroll again. Several
    // selections before one cache change lead to a single scroll, to the latest.
    out << connect(l->choice(), &ChoiceCache::changed, this, [this] {
        if (!wentTo_ || !model()) return;
        wentTo_ = false;
        if (const auto id = model()->labeling()->proSelected()) emit scrollTo(*id);
    });
    return out;
}
