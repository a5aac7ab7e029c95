#pragma once
#include <QString>

// The short codes ("DV-" and three digits) that every failure shown to the user carries.
namespace ErrCode {

QString engine(const QString& word);       // an engine refusal word
QString warn(const QString& word);         // an engine warning word
QString exportFailure(const QString& key); // an export failure, by the text key of its message

// `text` followed by " (error code: CODE)", in the words of the text table.
QString withCode(const QString& text, const QString& code);

inline const QString recovery = QStringLiteral("DV-114");
inline const QString orphanEngine = QStringLiteral("DV-191");
inline const QString unexpectedReply = QStringLiteral("DV-198");
inline const QString exportPartial = QStringLiteral("DV-304");
inline const QString exportInterrupted = QStringLiteral("DV-312");
inline const QString reconciled = QStringLiteral("DV-313");
// Messages deleted for good whose ledger rows could not be written: the ledger still calls
// them moved to Deleted Items.
inline const QString purgeLedger = QStringLiteral("DV-502");

} // namespace ErrCode
