/*
 * Reads the engine's answer by field position and tolerates short or malformed ones. Numbers fall
 * back to 0, while the text fields stay unset when missing, which keeps "absent" apart from
 * "empty".
 */
#include "model/ExportAnswer.h"

#include <QStringList>

namespace {

// A decimal integer: an optional "-" and ASCII digits only; none for anything else.
std::optional<int> decimal(const QString& text) {
    const QStringView digits = text.startsWith(u'-') ? QStringView(text).mid(1) : text;
    if (digits.isEmpty()) return std::nullopt;
    // Rejects what toInt() would accept, such as "+5" or " 5".
    for (QChar c : digits)
        if (c < u'0' || c > u'9') return std::nullopt;
    // Digits alone may still overflow: "99999999999" passes the loop but fails here and gives
    // none.
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

int number(const QStringList& fields, int index) {
    return decimal(fields.value(index)).value_or(0);
}

std::optional<QString> field(const QStringList& fields, int index) {
    if (index >= fields.size()) return std::nullopt;
    return fields.at(index);
}

} // namespace

ExportAnswer ExportAnswer::parse(const QString& output) {
    // Trimming also removes trailing tabs, so "OK\t3\t\t" counts as 2 fields.
    const QStringList f = output.trimmed().split(u'\t');
    ExportAnswer a;
    a.fields = int(f.size());
    a.n = number(f, 1);
    a.errs = number(f, 2);
    a.partialDl = number(f, 3);
    a.scopeTotal = number(f, 4);
    a.abortCode = number(f, 5);
    a.paused = number(f, 6) == 1;
    a.saves = field(f, 7);
    a.blocked = field(f, 8);
    a.method = field(f, 9);
    a.clientClosed = number(f, 10) == 1;
    return a;
}

std::optional<int> ExportAnswer::savesSpent() const {
    if (!saves) return std::nullopt;
    const auto value = decimal(*saves);
    if (!value || *value < 1) return std::nullopt;
    return value;
}
