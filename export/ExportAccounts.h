#pragma once
#include <QString>
#include <QStringList>

// The account names of an export.
namespace ExportAccounts {

// An accounts text split on ", ", each piece trimmed of spaces and TABs, empty ones dropped;
// order and repeats kept.
QStringList split(const QString& text);

// The export folder's direct subfolders (its account folders) not starting with ".", in the
// file manager's order (case-insensitive, digit runs by value). Empty for a .zip or a folder
// that cannot be read.
QStringList fromDisk(const QString& root);

} // namespace ExportAccounts
