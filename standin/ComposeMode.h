#pragma once
#include <QString>
#include <QStringList>

// "compose" TO SUBJECT BODY REPORT: a new message to TO with SUBJECT, the text of the file BODY
// and the file REPORT attached, left as a draft in the first account's "Drafts" folder for the
// user to send.
QString composeMode(const QStringList& arguments);
