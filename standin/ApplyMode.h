#pragma once
#include <QString>
#include <QStringList>

// "apply" PROGRESS: labels the folders of the pending rows of config.tsv, one journaled rule at
// a time, and answers "OK" TAB the messages labeled, then one line per rule: "R" TAB folder TAB
// labeled TAB not labeled TAB account TAB had it already TAB found TAB labels joined with ",",
// or "E" TAB folder TAB message TAB account for a rule whose folder is gone.
QString applyMode(const QStringList& arguments);
