/*
 * Builds the label menu of one folder from the plan's options and the label now in effect. It only
 * describes the choices; recording one is left to whoever uses the menu. The warning also depends
 * on the health status, so follow() listens to that flow as well as to the plan.
 */
#include "ui/labeling/LabelMenuState.h"

#include <QVariantMap>

void LabelMenuState::setFolder(const QString& id) {
    if (id == folder_) return;
    folder_ = id;
    emit stateChanged();
}

QVariantList LabelMenuState::options() const {
    if (!model()) return {};
    const LabelPlan& plan = model()->labeling()->plan();
    // No value means no label is in effect, which puts the check mark on the "none" row.
    const std::optional<QString> current = plan.effective(folder_);
    QVariantList out;
    for (const LabelOption& option : plan.options(folder_)) {
        // The no-label row is recognised by its hint, not its text. Other hints become the end of
        // a translation key, so a new hint word needs a matching "lbl.hint." text.
        const bool none = option.hint == QLatin1String("none");
        out.append(QVariantMap{
            {QStringLiteral("text"), option.text},
            {QStringLiteral("title"), none ? model()->t(QStringLiteral("lbl.none")) : option.text},
            {QStringLiteral("hint"),
             none ? QString() : model()->t(QStringLiteral("lbl.hint.") + option.hint)},
            {QStringLiteral("checked"), none ? !current : current == option.text},
        });
    }
    return out;
}

bool LabelMenuState::warning() const {
    return model() && !model()->labeling()->plan().effective(folder_) &&
           model()->health()->status().sched == Sched::off;
}

QString LabelMenuState::note() const {
    if (!model()) return {};
    QString text = model()->t(QStringLiteral("lbl.note"));
    const LNode* node = model()->labeling()->plan().node(folder_);
    // An unknown folder counts as having no subfolders. With 0 the note stays as it is, 1 adds a
    // sentence without a number, and 2 or more add one with the count.
    const int desc = node ? node->desc : 0;
    if (desc == 1) text += u' ' + model()->t(QStringLiteral("lbl.noteSubOne"));
    if (desc > 1)
        text += u' ' + model()->t(QStringLiteral("lbl.noteSub"),
                                  {{QStringLiteral("n"), model()->num(desc)}});
    return text;
}

QList<QMetaObject::Connection> LabelMenuState::follow(Model& m) {
    return on(m.labeling(), &LabelingFlow::planChanged) +
           on(m.health(), &HealthFlow::statusChanged);
}
