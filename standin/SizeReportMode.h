#pragma once
#include <QString>
#include <QStringList>

// "size-report" OUT ACCOUNT [PROGRESS]: how much room one account takes. OUT gets, TAB-separated:
//   F, account, folder id, folder path, messages, attachment bytes   (every folder)
//   C, category, messages, attachment bytes                         (every category, by name)
//   M, mean body bytes of a sample of the account's messages        (when it has any)
// Attachment bytes are the decoded sizes, counted exactly; one fault step per message.
// Answers "OK", or "ERR" TAB "other" TAB "account" for an account the mailbox lacks.
QString sizeReportMode(const QStringList& arguments);
