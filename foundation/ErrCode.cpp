/*
 * Maps the words and text keys that describe a failure to short codes, through one table for each
 * kind, and appends a code to a message.
 */
#include "foundation/ErrCode.h"

#include "foundation/Texts.h"

#include <QHash>

namespace ErrCode {
namespace {

// A key the table lacks gets the fallback, so a newly added word still carries a code until it has
// an entry.
QString lookup(const QHash<QString, QString>& table, const QString& key, const char* fallback) {
    return table.value(key, QString::fromLatin1(fallback));
}

} // namespace

QString engine(const QString& word) {
    // Built on the first call and kept. Two words share DV-102, so a code cannot be turned back
    // into one word.
    static const QHash<QString, QString> table{
        {"new-outlook", "DV-101"}, {"not-running", "DV-102"}, {"unreachable", "DV-102"},
        {"automation", "DV-103"},  {"no-config", "DV-104"},   {"busy", "DV-105"},
    };
    return lookup(table, word, "DV-199");
}

QString warn(const QString& word) {
    static const QHash<QString, QString> table{
        {"folder-mismatch", "DV-110"}, {"row-error", "DV-111"},   {"gap", "DV-112"},
        {"recovered", "DV-113"},       {"folder-gone", "DV-115"},
    };
    // Warnings have a fallback of their own, which keeps an unknown warning apart from an unknown
    // refusal, DV-199.
    return lookup(table, word, "DV-119");
}

// The keys are those of the message texts, so renaming a text key without changing it here turns
// its code into DV-399.
QString exportFailure(const QString& key) {
    static const QHash<QString, QString> table{
        {"exp.failed", "DV-301"},         {"exp.copyFailed", "DV-316"},
        {"exp.destWrite", "DV-314"},      {"exp.destFat", "DV-315"},
        {"exp.nothing", "DV-302"},        {"exp.noSpace", "DV-303"},
        {"exp.lowDisk", "DV-305"},        {"exp.diskLow", "DV-306"},
        {"exp.aborted", "DV-309"},        {"exp.restartFirst", "DV-311"},
        {"exp.unaccounted", "DV-310"},    {"exp.est.tooBigLocal", "DV-307"},
        {"exp.est.tooBigDest", "DV-308"},
    };
    return lookup(table, key, "DV-399");
}

QString withCode(const QString& text, const QString& code) {
    return text + QStringLiteral(" (") + AT(QStringLiteral("err.code")) + QStringLiteral(": ") +
           code + u')';
}

} // namespace ErrCode
