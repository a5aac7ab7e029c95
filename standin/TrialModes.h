#pragma once
#include <QString>
#include <QStringList>

// Read-only modes: nothing in the mailbox or the program's tables changes.

// "simulate" PROGRESS RULES: for each pending row of RULES (config.tsv's format) answers what
// applying it would do: "R" TAB folder TAB would be labeled TAB have it already TAB found TAB
// problems, or "E" TAB folder TAB message for a folder that is gone; first line "OK".
QString simulateMode(const QStringList& arguments);

// "preview" FILE FOLDER N: writes the newest N messages of the folder to FILE, oldest first, one
// a line: subject TAB sender TAB received as "yyyy-MM-dd HH:mm"; answers "OK".
QString previewMode(const QStringList& arguments);
