/*
 * Hashes a message file after its changing boundary tokens are evened out. Both entry points, by
 * path and by descriptor, read the whole content into memory and hand it to hashOf(), so they
 * agree on equal bytes.
 */
#include "foundation/NormHash.h"

#include "base/Sha256.h"
#include "foundation/Files.h"

namespace Reconcile {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The end of a run of digits starting at `i` (i itself when there is none).
qsizetype digitsEnd(const QByteArray& bytes, qsizetype i) {
    while (i < bytes.size() && isDigit(bytes[i]))
        ++i;
    return i;
}

// Byte for byte what replacing "B_[0-9]+_[0-9]+" with "B_X" does to the Latin-1 text.
QByteArray normalized(const QByteArray& bytes) {
    QByteArray out;
    out.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        if (bytes[i] == 'B' && i + 1 < bytes.size() && bytes[i + 1] == '_') {
            const qsizetype first = digitsEnd(bytes, i + 2);
            // At least one digit and then "_" are needed: "B__5" and "B_12" at the end of the
            // bytes stay as they are.
            if (first > i + 2 && first < bytes.size() && bytes[first] == '_') {
                const qsizetype second = digitsEnd(bytes, first + 1);
                if (second > first + 1) {
                    out += "B_X";
                    // Goes on after the whole token: "B_3712_99" at i = 0 has first = 6 and second
                    // = 9, so nine bytes become "B_X".
                    i = second;
                    continue;
                }
            }
        }
        // Only one byte is passed over after a failed match, so a token starting inside it is
        // still found: "B_1_B_2_3" gives "B_1_B_X".
        out += bytes[i++];
    }
    return out;
}

std::optional<QString> hashOf(const QByteArray& bytes) {
    const QByteArray text = normalized(bytes);
    const QString hash = QString::fromStdString(Sha256::hex(text.constData(), size_t(text.size())));
    if (hash.isEmpty()) return std::nullopt;
    return hash;
}

} // namespace

std::optional<QString> normHash(const QString& path) {
    const auto bytes = Files::read(path);
    if (!bytes) return std::nullopt;
    return hashOf(*bytes);
}

std::optional<QString> normHashOpen(int fd) {
    const RegularFile::Contents contents = RegularFile::readOpen(fd);
    if (contents.status != RegularFile::Contents::Status::ok) return std::nullopt;
    return hashOf(Files::bytesOf(contents.bytes));
}

} // namespace Reconcile
