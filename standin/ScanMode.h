#pragma once
#include <QString>
#include <QStringList>

// "scan" PROGRESS SCAN ACCOUNTS: writes the folders of the accounts named in ACCOUNTS (joined
// with "|") to the scan file, rows "A", "T", "F", "S", "U" and "R", while PROGRESS counts the
// messages read; records "lastScan" and a "scan" history line, and answers "OK".
QString scanMode(const QStringList& arguments);
