#pragma once
#include <QString>
#include <QStringList>

// The mail client's categories, which are the labels: every category some message carries.
// A label given by year ("Clients 2024") belongs to the family of its base label ("Clients"), so
// a merge or a removal of a label takes its year labels along.

// "categories" FILE: writes the category names to FILE, one a line, sorted; answers "OK".
QString categoriesMode(const QStringList& arguments);

// "rename-label" OLD NEW: renames the category on every message and answers "OK" TAB the
// messages changed; "ERR" TAB "nolabel" when no message carries OLD, "ERR" TAB "exists" when
// another category is NEW in any letter case.
QString renameLabelMode(const QStringList& arguments);

// "merge-label" PROGRESS SPEC FROM INTO OUT: on the messages of the folders SPEC lists (folder
// id TAB account TAB path a line), and their subfolders, FROM and its year labels become INTO
// and its year labels. OUT gets "OK" TAB changed TAB folders TAB failed. "ERR" TAB "family"
// when one name is the other in another letter case or the other's year label.
QString mergeLabelMode(const QStringList& arguments);

// "remove-label" PROGRESS SPEC LABEL OUT: takes LABEL and its year labels off the messages of
// the listed folders and their subfolders; OUT as for merge-label.
QString removeLabelMode(const QStringList& arguments);
