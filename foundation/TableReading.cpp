/*
 * Turns file bytes into text, text into lines and fields, and fields into numbers. Decoding, row
 * splitting and parseInt() answer bad input with nothing, which lets a caller skip it; readInt()
 * turns that answer into 0. The one thing kept between calls is the flag that limits splitRow() to
 * a single log message.
 */
#include "foundation/TableReading.h"

#include "foundation/Files.h"
#include "foundation/Log.h"

#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <limits>

namespace Tables {

std::optional<QString> strictUtf8(const QByteArray& bytes) {
    // Stateless makes a sequence cut off at the end of the bytes an error instead of leaving it
    // pending for a next call.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(bytes);
    if (decode.hasError()) return std::nullopt;
    return text;
}

std::optional<QString> readUtf8(const QString& path, qint64 maxBytes) {
    const Files::Contents file = Files::readStored(path, maxBytes);
    if (file.status != Files::Contents::Status::ok) return std::nullopt;
    return strictUtf8(file.bytes);
}

QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        switch (text.at(i).unicode()) {
        case u'\n':
        case u'\r':
        case u'\v':
        case u'\f':
        case 0x0085:
        case 0x2028:
        case 0x2029:
            lines.append(text.mid(start, i - start));
            start = i + 1;
            break;
        default:
            break;
        }
    }
    // The rest is added even when empty, so "a" with a final line feed gives "a" and "", and empty
    // text gives one empty line.
    lines.append(text.mid(start));
    return lines;
}

std::optional<QStringList> splitRow(const QString& line) {
    QStringList fields = line.split(u'\t');
    for (const QString& field : fields) {
        if (field.size() <= kMaxField) continue;
        static std::atomic<bool> logged{false};
        // exchange() sets the flag and returns its old value in one step, so threads meeting long
        // fields together still log once.
        if (!logged.exchange(true))
            Log::i(QStringLiteral("rând de tabel ignorat: un câmp are peste %1 caractere")
                       .arg(kMaxField));
        return std::nullopt;
    }
    return fields;
}

std::optional<qint64> parseInt(QStringView text) {
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty()) return std::nullopt;
    // Accumulate towards the negative side so that the minimum value fits.
    qint64 value = 0;
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    for (QChar c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        const int digit = c.unicode() - u'0';
        // Tested before multiplying, as signed overflow is undefined. At -922337203685477580 a
        // digit 8 passes and gives the minimum; a digit 9 is refused.
        if (value < (min + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    // The minimum has no positive counterpart, so 9223372036854775808 reads only with a minus
    // sign.
    if (!negative && value == min) return std::nullopt;
    return negative ? value : -value;
}

std::optional<qint64> readDigits(QStringView text) {
    if (text.isEmpty() || text.front() == u'+' || text.front() == u'-') return std::nullopt;
    return parseInt(text);
}

qint64 readInt(QStringView text) {
    return parseInt(text).value_or(0);
}

} // namespace Tables
