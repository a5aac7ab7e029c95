#include "ui/labeling/ProReadyState.h"

bool ProReadyState::isSearch(const QString& query) {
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
    return model() && isSearch(model()->proQuery());
}

QString ProReadyState::title() const {
    return searching() ? titleText(*model(), int(model()->proMatches().size())) : QString();
}

QString ProReadyState::noMatch() const {
    if (!searching() || !model()->proMatches().isEmpty()) return {};
    return model()->t(QStringLiteral("pro.noMatch"), {{QStringLiteral("q"), model()->proQuery()}});
}

bool ProReadyState::submit() {
    if (!model()) return false;
    const QList<LNode> matches = model()->proMatches();
    if (matches.isEmpty()) return false;
    model()->proGo(matches.front().id);
    return true;
}

void ProReadyState::clearSearch() {
    if (model()) model()->setProQuery({});
}

void ProReadyState::appeared() {
    if (!model()) return;
    if (const std::optional<LNode> node = model()->proNode()) model()->loadPreview(node->id);
}

int ProReadyState::rowIndex(const QString& id) const {
    if (!model()) return -1;
    const QList<LNode>& rows = model()->choice()->rowsOf(model()->readyAcc());
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].id == id) return int(i);
    return -1;
}

QList<QMetaObject::Connection> ProReadyState::follow(Model& m) {
    QList<QMetaObject::Connection> out =
        on(&m, &Model::proQueryChanged, &Model::planChanged, &Model::readyAccChanged);
    out << on(m.choice()->matchesModel(), &KeyedListModel::countChanged);
    // The cache publishes the rows after the selection changed, in a later turn.
    out << connect(&m, &Model::proSelectedChanged, this, [this] { wentTo_ = true; });
    out << connect(m.choice(), &ChoiceCache::changed, this, [this] {
        if (!wentTo_ || !model()) return;
        wentTo_ = false;
        if (const auto id = model()->proSelected()) emit scrollTo(*id);
    });
    return out;
}
