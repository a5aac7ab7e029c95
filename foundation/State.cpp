#include "foundation/State.h"

#include "foundation/FileLock.h"
#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "platform/PropertyList.h"

#include <QFileInfo>
#include <QMutex>

#include <functional>

namespace State {
namespace {

QMutex keptAsideMutex;
QString keptAside;

// The dictionary of state.plist. A file that exists but cannot be read, is too large, or has
// content that is not a dictionary, sets `unparsable`: it may hold someone's data, so it must not
// be overwritten blindly.
QVariantMap load(bool* unparsable = nullptr) {
    if (unparsable) *unparsable = false;
    // A file over the cap is refused unread, as a damaged one: start-up reads the settings
    // many times, and a huge file would be read whole each time.
    const Files::Contents file =
        Files::readStored(Paths::state(), platform::PropertyList::maxBytes);
    if (file.status == Files::Contents::Status::unreadable) {
        if (unparsable) *unparsable = true;
        return {};
    }
    if (file.bytes.isEmpty()) return {};
    const auto value = platform::PropertyList::parse(file.bytes);
    if (value && value->typeId() == QMetaType::QVariantMap) return value->toMap();
    if (unparsable) *unparsable = true;
    return {};
}

// The file it was renamed to, or empty when that failed.
QString keepAside() {
    const QString target = Files::moveAside(Paths::state(), QStringLiteral("bad"));
    if (target.isEmpty()) return {};
    QMutexLocker lock(&keptAsideMutex);
    keptAside = target;
    return target;
}

} // namespace

QVariantMap read() {
    return load();
}

QString get(const QString& key) {
    const QVariant value = load().value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

namespace {

// Read-modify-write of the whole dictionary under the state lock.
bool update(const std::function<void(QVariantMap&)>& edit) {
    Paths::ensure();
    QString aside;
    bool written = false, keepFailed = false;
    {
        FileLock lock(Paths::state());
        bool unparsable = false;
        QVariantMap all = load(&unparsable);
        if (unparsable) {
            aside = keepAside();
            keepFailed = aside.isEmpty();
        }
        // Never replace a file that could not be kept.
        if (!keepFailed) {
            edit(all);
            // A writer killed mid-write left its temporary file; under the lock none is
            // writing now. Without the lock another writer's file may be in the making.
            if (lock.held()) Files::removeTemporaries(Paths::state());
            const auto xml = platform::PropertyList::toXml(all);
            written = xml && Files::writeAtomic(Paths::state(), *xml);
        }
    }
    // Logged outside the state lock.
    if (keepFailed)
        Log::i(QStringLiteral("state.plist nu se poate citi și nu a putut fi păstrat; "
                              "nu a fost modificat"));
    if (!aside.isEmpty())
        Log::i(QStringLiteral("state.plist nu se poate citi; păstrat ca ") +
               QFileInfo(aside).fileName());
    return written;
}

} // namespace

bool set(const QString& key, const QString& value) {
    return update([&](QVariantMap& all) { all.insert(key, value); });
}

bool keepOnly(const QString& key) {
    return update([&](QVariantMap& all) {
        const QVariant kept = all.value(key);
        all = {{key, kept.typeId() == QMetaType::QString ? kept.toString() : QString()}};
    });
}

QString lastKeptAside() {
    QMutexLocker lock(&keptAsideMutex);
    return keptAside;
}

} // namespace State
