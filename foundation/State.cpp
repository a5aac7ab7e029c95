#include "foundation/State.h"

#include "foundation/FileLock.h"
#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMutex>

#include <plist/plist.h>

#include <memory>

namespace State {
namespace {

struct PlistDeleter {
    void operator()(plist_t p) const { plist_free(p); }
};
using Plist = std::unique_ptr<void, PlistDeleter>;

QMutex keptAsideMutex;
QString keptAside;

Plist parse(const QByteArray& data) {
    if (data.isEmpty()) return nullptr;
    plist_t root = nullptr;
    plist_from_memory(data.constData(), uint32_t(data.size()), &root);
    return Plist(root);
}

bool isDict(const Plist& p) { return p && plist_get_node_type(p.get()) == PLIST_DICT; }

QString stringOf(plist_t node) {
    char* raw = nullptr;
    plist_get_string_val(node, &raw);
    QString s = QString::fromUtf8(raw ? raw : "");
    free(raw);
    return s;
}

QVariant toVariant(plist_t node) {
    switch (plist_get_node_type(node)) {
    case PLIST_STRING:
        return stringOf(node);
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return bool(b);
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        return QVariant::fromValue<qulonglong>(v);
    }
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        return v;
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // Property-list dates count from 2001-01-01 UTC.
        return QDateTime::fromSecsSinceEpoch(978307200LL + sec, Qt::UTC).addMSecs(usec / 1000);
    }
    case PLIST_DATA: {
        char* raw = nullptr;
        uint64_t len = 0;
        plist_get_data_val(node, &raw, &len);
        QByteArray bytes(raw, qsizetype(len));
        free(raw);
        return bytes;
    }
    default:
        return QVariant(); // arrays and dictionaries are kept in the file, not surfaced here
    }
}

Plist load(bool* unparsable) {
    *unparsable = false;
    const auto bytes = Files::read(Paths::state());
    if (!bytes || bytes->isEmpty()) return nullptr;
    Plist p = parse(*bytes);
    if (!isDict(p)) {
        *unparsable = true;
        return nullptr;
    }
    return p;
}

// The file it was renamed to, or empty when that failed.
QString keepAside() {
    const QString stamp = platform::clock().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = Paths::state() + QStringLiteral(".bad-") + stamp;
    for (int n = 2; !Files::renameNoReplace(Paths::state(), target); ++n) {
        if (n > 100) return {};
        target = Paths::state() + QStringLiteral(".bad-%1-%2").arg(stamp).arg(n);
    }
    QMutexLocker lock(&keptAsideMutex);
    keptAside = target;
    return target;
}

} // namespace

QVariantMap read() {
    bool unparsable = false;
    Plist p = load(&unparsable);
    QVariantMap out;
    if (!p) return out;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(p.get(), &it);
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(p.get(), it, &key, &value);
        if (!key) break;
        out.insert(QString::fromUtf8(key), toVariant(value));
        free(key);
    }
    free(it);
    return out;
}

QString get(const QString& key) {
    bool unparsable = false;
    Plist p = load(&unparsable);
    if (!p) return {};
    plist_t node = plist_dict_get_item(p.get(), key.toUtf8().constData());
    if (!node || plist_get_node_type(node) != PLIST_STRING) return {};
    return stringOf(node);
}

void set(const QString& key, const QString& value) {
    Paths::ensure();
    QString aside;
    {
        FileLock lock(Paths::state());
        bool unparsable = false;
        Plist p = load(&unparsable);
        if (unparsable) aside = keepAside();
        if (!p) p = Plist(plist_new_dict());
        plist_dict_set_item(p.get(), key.toUtf8().constData(),
                            plist_new_string(value.toUtf8().constData()));
        char* xml = nullptr;
        uint32_t length = 0;
        plist_to_xml(p.get(), &xml, &length);
        if (xml) {
            Files::writeAtomic(Paths::state(), QByteArray(xml, qsizetype(length)));
            plist_to_xml_free(xml);
        }
    }
    // Logged outside the state lock.
    if (!aside.isEmpty())
        Log::i(QStringLiteral("state.plist nu se poate citi; păstrat ca ") +
               QFileInfo(aside).fileName());
}

QString lastKeptAside() {
    QMutexLocker lock(&keptAsideMutex);
    return keptAside;
}

} // namespace State
