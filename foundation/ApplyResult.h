#pragma once
#include <QList>
#include <QString>

#include <optional>

// One row of the labeling result table, from one line of the engine's "apply" answer.
struct ApplyResult {
    enum class Kind { ok, error };

    int id = 0; // position among the result rows of its answer
    QString acc;
    QString folder;
    QString label; // the labels applied, ", " between them
    qint64 found = 0;
    qint64 added = 0;
    qint64 had = 0;
    qint64 errs = 0;
    Kind kind = Kind::ok;
    QString note; // the engine's message on an error row

    // "R", folder, added, errors [, account, already had, found, labels] gives an ok row;
    // "E", folder, message [, account] an error row; any other line gives none.
    static std::optional<ApplyResult> fromLine(const QString& line, int id);
    // The result rows of a whole answer, numbered from 0 in answer order.
    static QList<ApplyResult> fromAnswer(const QString& answer);
};
