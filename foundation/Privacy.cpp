#include "foundation/Privacy.h"

#include "platform/UserAccount.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace Privacy {
namespace {

struct Rule {
    const char* pattern;
    const char* replacement;
};

// Applied in order: an address inside a path is replaced first, then swallowed by the path.
// The path roots include the Linux places where drives and home folders live.
constexpr Rule kRules[] = {
    {R"([A-Za-z0-9._%+\-]+@[A-Za-z0-9.\-]+\.[A-Za-z]{2,})", "[e-mail omis]"},
    {R"((?:~/|/(?:Users|Volumes|private|var|tmp|home|Library|System|Applications)"
     R"(|media|run/media|mnt|srv|root|opt)(?:/|\b))[^\n]*)",
     "[cale omisă]"},
};

const QString kNameMarker = QStringLiteral("[nume omis]");

int graphemeCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

void replaceName(QString& text, const QString& name) {
    if (graphemeCount(name) >= 4) text.replace(name, kNameMarker, Qt::CaseInsensitive);
}

bool isTokenChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
           u == '_';
}

} // namespace

QString scrub(const QString& text) {
    QString out = text;
    for (const Rule& rule : kRules) {
        // Unicode word boundaries, as in the system's own regular expressions.
        const QRegularExpression re(QString::fromUtf8(rule.pattern),
                                    QRegularExpression::UseUnicodePropertiesOption);
        if (re.isValid()) out.replace(re, QString::fromUtf8(rule.replacement));
    }
    const platform::UserIdentity user = platform::userAccount().identity();
    replaceName(out, user.loginName);
    replaceName(out, user.fullName);
    return out;
}

QString token(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > 24) return {};
    if (!std::all_of(trimmed.begin(), trimmed.end(), isTokenChar)) return {};
    return trimmed;
}

} // namespace Privacy
