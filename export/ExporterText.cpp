/*
 * Holds the small text and arithmetic rules of an export: labels, CSV quoting, the source switch,
 * and the estimate of whether the free space is enough. Apart from the switch, which is read from
 * the environment once per process, the results depend only on the arguments. The space verdict
 * and its stored text share one table, so that both directions use the same words.
 */
#include "export/Exporter.h"
#include "foundation/ByteCount.h"
#include "foundation/EnumText.h"

#include <QTextBoundaryFinder>

#include <limits>

namespace Exporter {
namespace {

constexpr int kLabelLength = 40;

constexpr EnumTexts<Space, 3> kSpaceTexts{
    {{Space::fine, "fine"}, {Space::tight, "tight"}, {Space::tooBig, "tooBig"}}};

bool keptInLabel(const QString& grapheme) {
    // Only the first code point decides, so a letter keeps the combining marks that belong to it.
    const char32_t first = grapheme.toUcs4().value(0);
    return QChar::isLetter(first) || QChar::isNumber(first) || grapheme == u"-" ||
           grapheme == u"_" || grapheme == u".";
}

QStringList graphemes(const QString& text) {
    QStringList out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() >= 0) {
        out.append(text.mid(start, finder.position() - start));
        start = finder.position();
    }
    return out;
}

// Clamps instead of wrapping when a value leaves the 64-bit range.
qint64 saturate(__int128 value) {
    constexpr __int128 most = std::numeric_limits<qint64>::max();
    constexpr __int128 least = std::numeric_limits<qint64>::min();
    return qint64(value > most ? most : value < least ? least : value);
}

} // namespace

// An unset variable compares unequal too, so only the exact value "save" turns this off.
bool useSourceFor(const std::optional<QByteArray>& value) {
    return value != QByteArray("save");
}

bool useSource() {
    static const bool source =
        useSourceFor(qEnvironmentVariableIsSet("DOVANE_EXPORT")
                         ? std::optional<QByteArray>(qgetenv("DOVANE_EXPORT"))
                         : std::nullopt);
    return source;
}

QString cleanLabel(const QString& text) {
    QStringList kept;
    for (const QString& g : graphemes(text.trimmed())) {
        if (g == u" ")
            kept.append(QStringLiteral("-"));
        else if (keptInLabel(g))
            kept.append(g);
    }
    while (!kept.isEmpty() &&
           (kept.first() == u"." || kept.first() == u"-" || kept.first() == u"_"))
        kept.removeFirst();
    return kept.mid(0, kLabelLength).join(QString());
}

// Quotes are added even when nothing needs escaping: a"b becomes "a""b".
QString csvEscape(const QString& text) {
    QString doubled = text;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

QString bytesText(qint64 bytes) {
    return fileSizeText(bytes);
}

// Ranges from 1 to 3; a zip written to the same volume gives 3.
int localFactor(bool zip, bool destSameVolume) {
    return 1 + (zip ? 1 : 0) + (destSameVolume ? 1 : 0);
}

QString spaceText(Space space) {
    return textOf(kSpaceTexts, space);
}

std::optional<Space> spaceFromText(const QString& text) {
    return valueOf(kSpaceTexts, text);
}

Space spaceCheck(qint64 free, qint64 reserve, qint64 lo, qint64 est, qint64 factor, bool sure) {
    // 128-bit intermediates: sizes near the 64-bit limit must not wrap into a wrong verdict.
    __int128 usable = __int128(free) - reserve;
    // A reserve larger than the free space counts as no space, not as a negative amount.
    if (usable < 1) usable = 0;
    if (usable < __int128(lo) * factor) return sure ? Space::tooBig : Space::tight;
    const qint64 margin = saturate(__int128(est) + (__int128(est) * 3) / 10);
    // The estimate gets 30% on top. With free 1000, reserve 100, lo 400, est 600 and factor 2,
    // usable is 900: enough for 800, but below 2 * 780 = 1560, so tight. With free 800, usable is
    // 700, below 800: tooBig if sure, else tight.
    return usable < __int128(factor) * margin ? Space::tight : Space::fine;
}

} // namespace Exporter
