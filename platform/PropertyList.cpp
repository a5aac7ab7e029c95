/*
 * Converts property lists to and from QVariant through libplist. Reading goes from readDictionary
 * through parse to toVariant, which walks the node tree and copies everything out of it. Writing
 * goes from toXml to fromVariant, which builds such a tree from the value. A node of an unknown
 * type reads as an empty QVariant, whereas a value with no counterpart makes the whole write fail.
 */
#include "platform/PropertyList.h"

#include "base/RegularFile.h"
#include <QDateTime>
#include <QLocale>

#include <QFile>

#include <plist/plist.h>

#include <cstdlib>
#include <limits>
#include <memory>

namespace platform::PropertyList {
namespace {

struct NodeDeleter {
    // plist_free takes the whole tree below the node along, so a Node may hold only a root, never
    // a child that already has a parent.
    void operator()(plist_t node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, NodeDeleter>;

// Property-list dates count from 2001-01-01 UTC.
constexpr qint64 kReferenceEpoch = 978307200;
// Deeper nesting is refused rather than followed down the stack.
constexpr int kMaxDepth = 256;

// Takes ownership of a string libplist allocated and frees it once copied. Null gives an empty
// string.
QString takeString(char* raw) {
    QString s = QString::fromUtf8(raw ? raw : "");
    std::free(raw);
    return s;
}

// libplist 2.2 hands dates out as 32-bit seconds (wrong after 2069 and before 1933) and
// integers without telling an unsigned one above 2^63 from a negative one. The XML it writes
// for the node alone is exact, so those two are read from that text.
QByteArray elementText(plist_t node, const char* tag) {
    char* raw = nullptr;
    uint32_t length = 0;
    plist_to_xml(node, &raw, &length);
    if (!raw) return {};
    const QByteArray xml(raw, qsizetype(length));
    plist_to_xml_free(raw);
    const QByteArray open = QByteArray("<") + tag + '>';
    const qsizetype start = xml.indexOf(open);
    if (start < 0) return {};
    const qsizetype from = start + open.size();
    // From an integer element holding 42 this cuts out 42: all that stands between the opening tag
    // and the next angle bracket.
    return xml.mid(from, xml.indexOf('<', from) - from);
}

// The same trick the other way: a node that the creating calls cannot make.
Node fromXmlElement(const QByteArray& element) {
    const QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">" + element + "</plist>";
    plist_t node = nullptr;
    plist_from_xml(xml.constData(), uint32_t(xml.size()), &node);
    return Node(node);
}

QVariant integerValue(plist_t node) {
    const QByteArray text = elementText(node, "integer");
    bool ok = false;
    if (!text.startsWith('-')) {
        const qulonglong u = text.toULongLong(&ok);
        // Only a value of 2^63 or more leaves as qulonglong. All others leave as qlonglong, so
        // callers meet one type for ordinary numbers.
        if (ok && u > qulonglong(std::numeric_limits<qlonglong>::max())) return u;
    }
    uint64_t v = 0;
    plist_get_uint_val(node, &v);
    return qlonglong(v); // negative integers come back in two's complement
}

QVariant dateValue(plist_t node) {
    int32_t sec = 0, usec = 0;
    plist_get_date_val(node, &sec, &usec);
    QDateTime date =
        QDateTime::fromString(QString::fromLatin1(elementText(node, "date")), Qt::ISODate);
    if (!date.isValid()) date = QDateTime::fromSecsSinceEpoch(kReferenceEpoch + sec, Qt::UTC);
    // The element's text gives whole seconds, so the fraction is added from usec: 250000 becomes
    // 250 ms.
    return date.toUTC().addMSecs(usec / 1000);
}

Node dateNode(const QDateTime& date) {
    // Quotient and remainder both round toward zero, so their signs agree: 1.5 seconds before the
    // reference date is -1500 ms, which gives -1 second and -500000 microseconds.
    const qint64 ms = date.toMSecsSinceEpoch() - kReferenceEpoch * 1000;
    const qint64 secs = ms / 1000;
    if (secs >= std::numeric_limits<int32_t>::min() && secs <= std::numeric_limits<int32_t>::max())
        return Node(plist_new_date(int32_t(secs), int32_t(ms % 1000) * 1000));
    const QDateTime utc = date.toUTC();
    // The text form has a four-digit year, so a date outside these years gets no node.
    if (utc.date().year() < 1 || utc.date().year() > 9999) return nullptr;
    // The format has no fraction, so milliseconds are dropped on this path.
    return fromXmlElement(
        "<date>" + QLocale::c().toString(utc, QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")).toLatin1() +
        "</date>");
}

// Sets `tooDeep` and gives up below kMaxDepth levels of arrays and dictionaries.
QVariant toVariant(plist_t node, int depth, bool& tooDeep) {
    // The root has depth 0, so a node at depth 256 is still read and one at 257 is not. The flag
    // is needed because an empty value alone could also mean an unknown node type.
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
    case PLIST_UINT:
        return integerValue(node);
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        return v;
    }
    case PLIST_DATE:
        return dateValue(node);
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
            // A null key marks the end of the dictionary.
            if (!key) break;
            // The key is a copy that takeString frees, while the value still belongs to the tree
            // and must not be freed here.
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
    // Comes before the call to integer(), which answers none for 2^63 and above. Without this case
    // the switch below would refuse such a number.
    if (value.metaType().id() == QMetaType::ULongLong &&
        value.toULongLong() > qulonglong(std::numeric_limits<qlonglong>::max()))
        return fromXmlElement("<integer>" + QByteArray::number(value.toULongLong()) + "</integer>");
    // The cast keeps the bits, so -1 goes in as 2^64 - 1, the two's complement form that
    // integerValue casts back.
    if (const auto n = integer(value)) return Node(plist_new_uint(uint64_t(*n)));
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return Node(plist_new_string(value.toString().toUtf8().constData()));
    case QMetaType::Bool:
        return Node(plist_new_bool(value.toBool()));
    case QMetaType::Double:
        return Node(plist_new_real(value.toDouble()));
    case QMetaType::QDateTime:
        return dateNode(value.toDateTime());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return Node(plist_new_data(bytes.constData(), uint64_t(bytes.size())));
    }
    case QMetaType::QVariantList: {
        Node array(plist_new_array());
        for (const QVariant& item : value.toList()) {
            Node child = fromVariant(item);
            // One item that cannot be written gives up the whole array. The Node frees what was
            // built so far, and no shortened list is returned.
            if (!child) return nullptr;
            // The array owns the child from here on. Without release() the child's Node would free
            // it a second time.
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
    // A QStringList ends up here too, as its type is not QVariantList.
    default:
        return nullptr;
    }
}

} // namespace

std::optional<QVariant> parse(const QByteArray& data) {
    if (data.isEmpty() || data.size() > maxBytes) return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(data.constData(), uint32_t(data.size()), &root);
    // Owns the tree from here, so each return below frees it.
    Node node(root);
    if (!node) return std::nullopt;
    bool tooDeep = false;
    QVariant value = toVariant(node.get(), 0, tooDeep);
    if (tooDeep) return std::nullopt;
    return value;
}

std::optional<QVariantMap> readDictionary(const QString& path) {
    const RegularFile::Contents file = RegularFile::read(QFile::encodeName(path).toStdString(),
                                                         maxBytes, RegularFile::Over::refuse);
    if (file.status != RegularFile::Contents::Status::ok) return std::nullopt;
    const auto value = parse(QByteArray::fromStdString(file.bytes));
    // An array, a string or anything else at the root is refused, even when it was parsed well.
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

// Goes by the stored type and converts nothing else: a bool, a double or the text "5" answers
// none. fromVariant relies on this, as it asks here before its own switch, and true must stay a
// boolean instead of becoming 1.
std::optional<qint64> integer(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::ULongLong:
        if (value.toULongLong() > qulonglong(std::numeric_limits<qlonglong>::max()))
            return std::nullopt;
        return value.toLongLong();
    default:
        return std::nullopt;
    }
}

// All or nothing: a single item that is not a string answers none, while an empty list answers an
// empty list.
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
