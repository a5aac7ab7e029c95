#pragma once
#include "freespace/CleanupModel.h"

#include <QString>
#include <QStringList>

// The commands of dovane-freespace. Each prints "name value" lines and gives the exit status:
// 0 done, 1 refused or not possible, 2 ended with an error or left work undone (a run that left
// messages pending, a purge an export kept out, a restore that did not restore every row).
namespace Driver {

void print(const QString& name, const QString& value);
void print(const QString& name, qint64 value);

// The known exports' roots, in their order.
QStringList roots();

int review(CleanupModel& cleanup);
int run(CleanupModel& cleanup, bool yes);
int purge(CleanupModel& cleanup);
int restore(const QString& root);

} // namespace Driver
