#include "platform/PropertyList.h"

#include <QDateTime>
#include <QFile>

#include <plist/plist.h>

#include <cstdlib>
#include <memory>

namespace platform::PropertyList {
namespace {

struct NodeDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, NodeDeleter>;

// Property-list dates count from 2001-01-01 UTC.
constexpr qint64 kReferenceEpoch = 978307200;
// A property list worth reading is small; this also keeps lengths inside libplist's 32 bits.
constexpr qint64 kMaxBytes = 16 * 1024 * 1024;
// Deeper nesting is refused rather than followed down the stack.
constexpr int kMaxDepth = 256;

QString takeString(char* raw) {
    QString s = QString::fromUtf8(raw ? raw : "");
    std::free(raw);
    return s;
}

// Sets `tooDeep` and gives up below kMaxDepth levels of arrays and dictionaries.
QVariant toVariant(plist_t node, int depth, bool& tooDeep) {
    if (depth > kMaxDepth) {
        tooDeep = true;
        return {};
    }
    switch (plist_get_node_type(node)) {
    case PLIST_STRING: {
        char* raw = nullptr;
        plist_get_string_val(node, &raw);
        return takeString(raw);
    }
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return bool(b);
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        return qlonglong(v); // negative integers come back in two's complement
    }
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        return v;
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        return QDateTime::fromSecsSinceEpoch(kReferenceEpoch + sec, Qt::UTC).addMSecs(usec / 1000);
    }
    case PLIST_DATA: {
        char* raw = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &raw, &length);
        QByteArray bytes(raw, qsizetype(length));
        std::free(raw);
        return bytes;
    }
    case PLIST_ARRAY: {
        QVariantList list;
        for (uint32_t i = 0, n = plist_array_get_size(node); i < n; ++i)
            list.append(toVariant(plist_array_get_item(node, i), depth + 1, tooDeep));
        return list;
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            if (!key) break;
            map.insert(takeString(key), toVariant(value, depth + 1, tooDeep));
        }
        std::free(it);
        return map;
    }
    default:
        return {};
    }
}

Node fromVariant(const QVariant& value) {
    if (const auto n = integer(value)) return Node(plist_new_uint(uint64_t(*n)));
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return Node(plist_new_string(value.toString().toUtf8().constData()));
    case QMetaType::Bool:
        return Node(plist_new_bool(value.toBool()));
    case QMetaType::Double:
        return Node(plist_new_real(value.toDouble()));
    case QMetaType::QDateTime: {
        const qint64 ms = value.toDateTime().toMSecsSinceEpoch() - kReferenceEpoch * 1000;
        return Node(plist_new_date(int32_t(ms / 1000), int32_t(ms % 1000) * 1000));
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return Node(plist_new_data(bytes.constData(), uint64_t(bytes.size())));
    }
    case QMetaType::QVariantList: {
        Node array(plist_new_array());
        for (const QVariant& item : value.toList()) {
            Node child = fromVariant(item);
            if (!child) return nullptr;
            plist_array_append_item(array.get(), child.release());
        }
        return array;
    }
    case QMetaType::QVariantMap: {
        Node dict(plist_new_dict());
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            Node child = fromVariant(it.value());
            if (!child) return nullptr;
            plist_dict_set_item(dict.get(), it.key().toUtf8().constData(), child.release());
        }
        return dict;
    }
    default:
        return nullptr;
    }
}

} // namespace

std::optional<QVariant> parse(const QByteArray& data) {
    if (data.isEmpty() || data.size() > kMaxBytes) return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(data.constData(), uint32_t(data.size()), &root);
    Node node(root);
    if (!node) return std::nullopt;
    bool tooDeep = false;
    QVariant value = toVariant(node.get(), 0, tooDeep);
    if (tooDeep) return std::nullopt;
    return value;
}

std::optional<QVariantMap> readDictionary(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxBytes) return std::nullopt;
    const auto value = parse(file.readAll());
    if (!value || value->metaType().id() != QMetaType::QVariantMap) return std::nullopt;
    return value->toMap();
}

std::optional<QByteArray> toXml(const QVariant& value) {
    Node node = fromVariant(value);
    if (!node) return std::nullopt;
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(node.get(), &xml, &length);
    if (!xml) return std::nullopt;
    QByteArray bytes(xml, qsizetype(length));
    plist_to_xml_free(xml);
    return bytes;
}

std::optional<qint64> integer(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toLongLong();
    default:
        return std::nullopt;
    }
}

std::optional<QStringList> strings(const QVariant& value) {
    if (value.metaType().id() != QMetaType::QVariantList) return std::nullopt;
    QStringList out;
    for (const QVariant& item : value.toList()) {
        if (item.metaType().id() != QMetaType::QString) return std::nullopt;
        out.append(item.toString());
    }
    return out;
}

} // namespace platform::PropertyList
