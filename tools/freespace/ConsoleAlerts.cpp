/*
 * Answers an alert on the spot: `done` is called before show() returns, so no event loop is
 * needed.
 */
#include "tools/freespace/ConsoleAlerts.h"

#include "tools/freespace/Driver.h"

void ConsoleAlerts::show(const platform::Alert& alert, Done done) {
    Driver::print(QStringLiteral("ask"), alert.title);
    // The last button confirms and index 0 cancels: with two buttons, yes gives 1.
    const int confirm = int(alert.buttons.size()) - 1;
    platform::AlertAnswer answer;
    answer.button = yes_ ? confirm : 0;
    if (yes_ && alert.field) answer.field = *alert.field;
    Driver::print(QStringLiteral("answer"), alert.buttons.value(answer.button));
    done(answer);
}
