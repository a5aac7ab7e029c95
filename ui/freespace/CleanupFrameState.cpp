#include "ui/freespace/CleanupFrameState.h"

#include "ui/window/SecondWindows.h"

QList<QMetaObject::Connection> CleanupFrameState::follow(Model& m) {
    return on(m.cleanup(), &CleanupModel::sectionChanged, &CleanupModel::errorChanged,
              &CleanupModel::messageChanged);
}

QString CleanupFrameState::section() const {
    return model() ? CleanupModel::sectionText(model()->cleanup()->section()) : QString();
}

QString CleanupFrameState::error() const {
    return model() ? model()->cleanup()->error().value_or(QString()) : QString();
}

QString CleanupFrameState::message() const {
    return model() ? model()->cleanup()->message().value_or(QString()) : QString();
}

bool CleanupFrameState::archiveAvailable() const {
    return Ui::secondWindows().archive != nullptr;
}

QStringList CleanupFrameState::items() {
    return {CleanupModel::sectionText(CleanupModel::Section::free),
            CleanupModel::sectionText(CleanupModel::Section::sizes),
            CleanupModel::sectionText(CleanupModel::Section::archive)};
}

QString CleanupFrameState::itemText(const QString& raw) const {
    if (!model()) return {};
    if (raw == CleanupModel::sectionText(CleanupModel::Section::archive))
        return model()->t(QStringLiteral("cl.sec.archiveOpen"));
    return model()->t(QStringLiteral("cl.sec.") + raw);
}

void CleanupFrameState::choose(const QString& raw) {
    const std::optional<CleanupModel::Section> section = CleanupModel::sectionFrom(raw);
    if (!model() || !section) return;
    if (*section == CleanupModel::Section::archive) {
        if (Ui::WindowDoor* archive = Ui::secondWindows().archive) archive->show();
        return;
    }
    if (*section != CleanupModel::Section::free && *section != CleanupModel::Section::sizes) return;
    CleanupModel& c = *model()->cleanup();
    c.setSection(*section);
    c.setMessage(std::nullopt);
    c.setError(std::nullopt);
}

void CleanupFrameState::appeared() {
    if (model()) model()->cleanup()->refreshExports();
}
