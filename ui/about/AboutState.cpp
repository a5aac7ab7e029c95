/*
 * Derives what the about tab shows from the model on each read, keeping no copy of its own. The
 * signals connected in follow tell when to read again, and user actions go back into the model.
 * Without a model the getters that depend on it return empty or false values and the actions do
 * nothing.
 */
#include "ui/about/AboutState.h"

#include "foundation/AppInfo.h"

#include <QVariantMap>

// A getter that starts to read another part of the model needs that part's change signal here, or
// its bindings go stale.
QList<QMetaObject::Connection> AboutState::follow(Model& m) {
    return on(&m, &Model::aboutSectionChanged, &Model::modeChanged, &Model::modeUnlockedChanged) +
           on(m.health(), &HealthFlow::updateChanged, &HealthFlow::automationChanged,
              &HealthFlow::statusChanged);
}

QVariantList AboutState::sections() const {
    QVariantList out;
    if (!model()) return out;
    for (AboutSection s : allAboutSections())
        out << QVariantMap{{QStringLiteral("value"), rawValue(s)},
                           {QStringLiteral("title"), model()->t(key(s))}};
    return out;
}

QString AboutState::section() const {
    return model() ? rawValue(model()->aboutSection()) : QString();
}

bool AboutState::chips() const {
    return model() && model()->mode() != AppMode::pro;
}

QString AboutState::versionLine() {
    return AT(QStringLiteral("status.version"), {{QStringLiteral("v"), AppInfo::statusText()}});
}

// Empty both without a model and while the health flow holds no update.
QString AboutState::newVersion() const {
    if (!model() || !model()->health()->update()) return {};
    return model()->t(QStringLiteral("chk.newAvail"),
                      {{QStringLiteral("v"), model()->health()->update()->latest}});
}

// Finds the first check with the id "access". The four access getters all go through it, so they
// agree on whether the row exists.
std::optional<CheckItem> AboutState::access() const {
    if (!model()) return std::nullopt;
    for (const CheckItem& item : model()->health()->checks())
        if (item.id == QLatin1String("access")) return item;
    return std::nullopt;
}

bool AboutState::accessShown() const {
    return access().has_value();
}

QString AboutState::accessLabel() const {
    const auto item = access();
    return item ? item->label : QString();
}

QString AboutState::accessNote() const {
    const auto item = access();
    return item ? item->note : QString();
}

bool AboutState::accessWarn() const {
    const auto item = access();
    return item && item->state == CheckState::warn;
}

bool AboutState::modeUnlocked() const {
    return model() && model()->modeUnlocked();
}

bool AboutState::resetOffered() const {
    return model() && !model()->health()->status().firstRun.isEmpty();
}

// A string that names no section is ignored, and the selection stays.
void AboutState::choose(const QString& section) {
    if (const auto s = aboutSectionFromRaw(section); s && model()) model()->setAboutSection(*s);
}

void AboutState::openDiagnostics() {
    if (!model()) return;
    // The page is switched first, then the report is started.
    model()->setHomePage(HomePage::diagnosis);
    model()->health()->generateDiagnosis();
}
