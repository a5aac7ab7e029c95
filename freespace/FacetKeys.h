#pragma once
#include "freespace/CleanupRecords.h"

#include <QString>
#include <QStringList>

// The keys by which the review window and the pro-mode panels group messages.
namespace FacetKeys {

// The key of no value: an empty folder, a message without categories.
inline const QString none = QString(QChar(0x0001));

// The folder path, or none when it is empty.
QString folderKey(const Cleanup::Meta& meta);
// The year the received time begins with when it lies in 1900 to 2200, else 0 ("no date").
int yearKey(const Cleanup::Meta& meta);
// The categories, or the one key none when there are none.
QStringList labelKeys(const Cleanup::Meta& meta);

} // namespace FacetKeys
