/*
 * Splits the lock's text into fields and parses pids strictly, so damaged text gives none rather
 * than a wrong number.
 */
#include "engine/RunLock.h"

#include "foundation/Blanks.h"
#include "foundation/TableReading.h"

#include <limits>

namespace RunLock {
std::optional<QStringList> fields(const QString& path) {
    const auto text = Tables::readUtf8(path, Tables::kMaxNoteBytes);
    if (!text) return std::nullopt;
    // split gives at least one field even for an empty text, so callers may read at(0) unchecked.
    return text->trimmed().split(u'\t');
}

std::optional<qint32> pid(const QString& field) {
    QStringView digits = Blanks::trim(field);
    bool negative = false;
    if (!digits.isEmpty() && (digits.front() == u'+' || digits.front() == u'-')) {
        negative = digits.front() == u'-';
        digits = digits.mid(1);
    }
    if (digits.isEmpty()) return std::nullopt;
    qint64 value = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // Checked at each digit, so value cannot overflow. The extra 1 lets 2147483648 through for
        // "-2147483648"; without the minus it is refused below.
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<qint32>::max()) return std::nullopt;
    return qint32(value);
}

} // namespace RunLock
