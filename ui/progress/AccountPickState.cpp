/*
 * Presents the model's account choice as list rows, a count line and a scan condition. Ticks are
 * not stored here: each change is written to the model's scan flow, whose signals then rebuild the
 * rows and announce the new choice. Without a model the rows and texts are empty and the actions
 * do nothing.
 */
#include "ui/progress/AccountPickState.h"

AccountPickState::AccountPickState(QObject* parent)
    : ModelReader(parent), rows_(new KeyedListModel({"name", "title", "ticked"}, this)) {}

QList<QMetaObject::Connection> AccountPickState::follow(Model& m) {
    // The rows are synced before the signal goes out, so whoever reacts to choiceChanged finds
    // them up to date.
    const auto choice = [this] {
        syncRows();
        emit choiceChanged();
    };
    return {connect(m.scan(), &ScanFlow::pickNamesChanged, this, choice),
            connect(m.scan(), &ScanFlow::pickSelectedChanged, this, choice),
            connect(&m, &Model::errorTextChanged, this, &AccountPickState::errorTextChanged)};
}

void AccountPickState::reread() {
    syncRows();
    emit choiceChanged();
    emit errorTextChanged();
}

void AccountPickState::syncRows() {
    // Stays empty without a model, so the sync then clears the rows.
    QList<KeyedListModel::Row> rows;
    if (model()) {
        // The name serves twice: first as the row's key, then as the value of its "name" role.
        for (const QString& name : model()->scan()->pickNames())
            rows.append(
                {name,
                 {name, model()->accLabel(name), model()->scan()->pickSelected().contains(name)}});
    }
    rows_->sync(rows);
}

// With 2 of 5 accounts ticked the line starts "2 / 5", followed by the translated word.
QString AccountPickState::countText() const {
    if (!model()) return {};
    return QStringLiteral("%1 / %2 %3")
        .arg(model()->scan()->pickSelected().size())
        .arg(model()->scan()->pickNames().size())
        .arg(model()->t(QStringLiteral("pick.count")));
}

bool AccountPickState::canScan() const {
    return model() && !model()->scan()->pickSelected().isEmpty();
}

QString AccountPickState::errorText() const {
    return model() ? model()->errorText().value_or(QString()) : QString();
}

void AccountPickState::setTicked(const QString& name, bool on) {
    // Only the accounts offered can be chosen.
    if (!model() || !model()->scan()->pickNames().contains(name)) return;
    // A changed copy goes back as a whole, so the model's setter sees the complete new choice.
    ScanFlow::TextSet chosen = model()->scan()->pickSelected();
    if (on)
        chosen.insert(name);
    else
        chosen.remove(name);
    model()->scan()->setPickSelected(chosen);
}

void AccountPickState::tickAll() {
    if (!model()) return;
    // One reference for both ends, so begin and end belong to the same list.
    const QStringList& names = model()->scan()->pickNames();
    model()->scan()->setPickSelected(ScanFlow::TextSet(names.begin(), names.end()));
}

void AccountPickState::tickNone() {
    if (model()) model()->scan()->setPickSelected({});
}

void AccountPickState::back() {
    if (model()) model()->setStep(Step::home);
}

void AccountPickState::scan() {
    // Checks the condition again, so a call with nothing ticked does not confirm an empty choice.
    if (canScan()) model()->scan()->confirmPick();
}
