/*
 * Turns engine answers and failures into texts with a code and notes them in the error log.
 * engineError() handles answers that begin with ERR, unexpected() those that fit no known form,
 * and engineFailure() joins both for callers that want one verdict. The texts end in codeText(),
 * which passes the detail through Privacy::token() before it is shown.
 */
#include "model/Model.h"

#include "foundation/ErrCode.h"
#include "foundation/ErrorLog.h"
#include "foundation/Privacy.h"
#include "model/HistoryRows.h"

#include <QRegularExpression>

namespace {

// An answer of unknown form is cut to this many characters before it is noted and shown.
constexpr int unexpectedDetailLength = 24;

struct Refusal {
    const char* reason;
    const char* key;
};

// Refusal words with a message of their own; their code comes from ErrCode::engine.
constexpr Refusal knownRefusals[] = {
    {"new-outlook", "err.new"},        {"not-running", "err.notRunning"},
    {"unreachable", "err.notRunning"}, {"automation", "err.automation"},
    {"no-config", "mark.nocfg"},       {"busy", "err.busy"},
};

QString firstLine(const QString& output) {
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return output.section(breaks, 0, 0);
}

} // namespace

QString Model::withCode(const QString& text, const QString& code) const {
    return ErrCode::withCode(text, code);
}

// A token is joined to the code with a slash, so code X with token mailbox gives X/mailbox;
// without a token the code stands alone.
QString Model::codeText(const QString& key, const QString& code, const QString& detail) const {
    const QString token = Privacy::token(detail);
    return withCode(t(key), token.isEmpty() ? code : code + u'/' + token);
}

QString Model::warnText(const HistoryEvent& event) const {
    return HistoryRows::warnText(event);
}

// None when the first line is no ERR line, which does not mean success: the caller still has to
// test for OK. The line is split at tabs into ERR, reason and an optional detail.
std::optional<QString> Model::engineError(const QString& output) {
    const QString line = firstLine(output);
    if (!line.startsWith(QLatin1String("ERR"))) return std::nullopt;
    const QStringList fields = line.split(u'\t');
    const QString reason = fields.value(1);
    const QString code = ErrCode::engine(reason);
    QString key = QStringLiteral("err.other");
    // Without a third field the reason itself serves as detail, so an unknown word is kept with
    // the code. A known reason clears it below, since its own message already says it.
    QString detail = fields.size() >= 3 ? fields.at(2) : reason;
    for (const Refusal& r : knownRefusals) {
        if (reason == QLatin1String(r.reason)) {
            key = QString::fromLatin1(r.key);
            detail.clear();
            break;
        }
    }
    // The engine found no mailbox to work on: said in words, the detail kept with the code.
    if (reason == QLatin1String("other") && detail == QLatin1String("mailbox"))
        key = QStringLiteral("err.mailbox");
    ErrorLog::note(code, detail);
    return codeText(key, code, detail);
}

// None means that there is nothing to report: the run went well or was cancelled. Everything else
// gives a text, even an empty answer.
std::optional<QString> Model::engineFailure(const QString& output) {
    if (firstLine(output).startsWith(QLatin1String("OK"))) return std::nullopt;
    if (output == QLatin1String("CANCELLED")) return std::nullopt;
    if (auto refusal = engineError(output)) return refusal;
    return unexpected(output);
}

QString Model::fail(const QString& key, const QString& code, const QString& detail) {
    ErrorLog::note(code, detail);
    return codeText(key, code, detail);
}

QString Model::unexpected(const QString& output) {
    return fail(QStringLiteral("err.other"), ErrCode::unexpectedReply,
                output.left(unexpectedDetailLength));
}

QString Model::notRunning() {
    return fail(QStringLiteral("err.notRunning"), ErrCode::engine(QStringLiteral("not-running")));
}
