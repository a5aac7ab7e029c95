/*
 * Builds the bytes written for a saved message and the readable name asked for it, using functions
 * that keep no state between calls. Renaming boundaries and cutting a multipart open both find
 * boundaries with the same pattern. Messages are searched as Latin-1 text, where each byte is one
 * character, so offsets agree and bytes outside the replaced spans come back unchanged.
 */
#include "standin/StagedMessage.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace StagedMessage {
namespace {

// The longest subject part of a file name, in characters.
constexpr qsizetype kSubjectChars = 80;

// A quoted value lands in group 1; a bare one lands in group 2 and ends at a semicolon or white
// space. Callers take whichever is not empty.
const QRegularExpression& boundaryParameter() {
    static const QRegularExpression re(
        QStringLiteral(R"re(boundary\s*=\s*(?:"([^"]+)"|([^;\s]+)))re"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Every boundary named in the message, in order of appearance, each once.
QStringList boundaries(const QString& text) {
    QStringList out;
    auto it = boundaryParameter().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString b = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        if (!out.contains(b)) out.append(b);
    }
    return out;
}

// Gives the offset of the line break that ends the last header line, from the earlier of the two
// blank-line forms, or -1 when there is neither.
qsizetype headerEnd(const QByteArray& message) {
    const qsizetype crlf = message.indexOf("\r\n\r\n");
    const qsizetype lf = message.indexOf("\n\n");
    if (crlf < 0) return lf;
    if (lf < 0) return crlf;
    return std::min(crlf, lf);
}

} // namespace

QByteArray newBoundaries(const QByteArray& message, qint64 save) {
    const QString text = QString::fromLatin1(message);
    QStringList found = boundaries(text);
    if (found.isEmpty()) return message;
    QHash<QString, QString> renamed;
    // Numbers follow first appearance and are fixed before the sort below: with save 7, the first
    // two boundaries become B_7_1 and B_7_2.
    for (qsizetype i = 0; i < found.size(); ++i)
        renamed.insert(found[i], QStringLiteral("B_%1_%2").arg(save).arg(i + 1));
    // Spans to replace: each boundary parameter's value, and the token of each delimiter line.
    QList<std::pair<qsizetype, qsizetype>> spans;
    auto params = boundaryParameter().globalMatch(text);
    while (params.hasNext()) {
        const QRegularExpressionMatch m = params.next();
        const int group = m.captured(1).isEmpty() ? 2 : 1;
        spans.append({m.capturedStart(group), m.capturedEnd(group)});
    }
    // Longest first, so a boundary that begins with another is taken whole.
    std::sort(found.begin(), found.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QStringList escaped;
    for (const QString& b : found)
        escaped.append(QRegularExpression::escape(b));
    // The lookahead leaves a closing "--" outside the span, so it survives the renaming, and
    // rejects longer tokens: with boundary abc, the line --abcd is left alone.
    const QRegularExpression delimiter(
        QStringLiteral("^--(%1)(?=--|[ \\t]*(?:\\r?\\n|$))").arg(escaped.join(u'|')),
        QRegularExpression::MultilineOption);
    auto lines = delimiter.globalMatch(text);
    while (lines.hasNext()) {
        const QRegularExpressionMatch m = lines.next();
        spans.append({m.capturedStart(1), m.capturedEnd(1)});
    }
    std::sort(spans.begin(), spans.end());
    QString out;
    qsizetype at = 0;
    for (const auto& [from, to] : spans) {
        // Spans are sorted by start. One that begins inside a span already replaced is dropped, as
        // copying must not go back over text already passed.
        if (from < at) continue;
        out += QStringView(text).mid(at, from - at);
        out += renamed.value(text.mid(from, to - from));
        at = to;
    }
    out += QStringView(text).mid(at);
    return out.toLatin1();
}

QString finalName(qint64 received, const QString& subject) {
    return finalName(received > 0 ? QDateTime::fromSecsSinceEpoch(received) : QDateTime(), subject);
}

// An invalid time and the subject "Re: a/b" give "undated Re ab.eml": slashes and colons are
// dropped, not replaced.
QString finalName(const QDateTime& received, const QString& subject) {
    const QString when = received.isValid() ? received.toString(QStringLiteral("yyyy-MM-dd HHmm"))
                                            : QStringLiteral("undated");
    QString name;
    for (QChar c : subject.simplified())
        if (c != u'/' && c != u':' && c.category() != QChar::Other_Control &&
            c.category() != QChar::Separator_Line && c.category() != QChar::Separator_Paragraph)
            name += c;
    if (name.size() > kSubjectChars) {
        // The limit counts UTF-16 units, so the cut may split a surrogate pair; the stranded first
        // half then goes too, leaving 79.
        name.truncate(kSubjectChars);
        if (name.back().isHighSurrogate()) name.chop(1);
    }
    name = name.trimmed();
    if (name.isEmpty()) name = QStringLiteral("(no subject)");
    return when + u' ' + name + QStringLiteral(".eml");
}

QByteArray damaged(const QByteArray& message, const QString& kind) {
    if (kind == u"empty") return {};
    if (kind == u"no-header-end") {
        const qsizetype end = headerEnd(message);
        return end < 0 ? message : message.left(end) + "\r\n";
    }
    if (kind == u"nul-tail") return message + QByteArray(4096, '\0');
    if (kind == u"multipart-open") {
        const qsizetype end = headerEnd(message);
        const QStringList found =
            boundaries(QString::fromLatin1(message.left(end < 0 ? message.size() : end)));
        // The cut falls just before the last closing delimiter of the first boundary the header
        // names, or at half the message when there is none.
        const qsizetype close =
            found.isEmpty() ? -1 : message.lastIndexOf("--" + found.front().toLatin1() + "--");
        return message.left(close < 0 ? message.size() / 2 : close);
    }
    if (kind == u"base64-tail") return message + "*** cut short ***\r\n";
    return message;
}

} // namespace StagedMessage
