#include "model/ExportAnswer.h"

#include <QStringList>

namespace {

int number(const QStringList& fields, int index) {
    bool ok = false;
    const int value = fields.value(index).toInt(&ok, 10);
    return ok ? value : 0;
}

std::optional<QString> field(const QStringList& fields, int index) {
    if (index >= fields.size()) return std::nullopt;
    return fields.at(index);
}

} // namespace

ExportAnswer ExportAnswer::parse(const QString& output) {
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
    bool ok = false;
    const int value = saves->toInt(&ok, 10);
    if (!ok || value < 1) return std::nullopt;
    return value;
}
