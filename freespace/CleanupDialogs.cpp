/*
 * Asks the user to confirm an action, either with a button or by typing an expected text. Both
 * forms build the same two-button alert and report through a callback after the user has answered;
 * the typed form shows itself again until the text matches or the user cancels.
 */
#include "freespace/CleanupDialogs.h"

#include "foundation/Blanks.h"
#include "platform/Alerts.h"
#include "platform/Notifications.h"

namespace CleanupDialogs {
namespace {

// These are positions in the button list that question builds, so the two must change together.
constexpr int kCancel = 0;
constexpr int kConfirm = 1;

platform::Alert question(const QString& title, const QString& text, const QString& yes,
                         const QString& cancel, bool destructive) {
    platform::Alert alert;
    alert.style =
        destructive ? platform::Alert::Style::warning : platform::Alert::Style::informational;
    alert.title = title;
    alert.text = text;
    alert.buttons = {cancel, yes};
    // Return cancels, so pressing it by habit never confirms.
    alert.returnButton = kCancel;
    if (destructive) alert.destructiveButton = kConfirm;
    return alert;
}

void askTyped(platform::Alert alert, const QString& expected, Answer answer) {
    platform::alerts().show(alert, [alert, expected, answer](const platform::AlertAnswer& a) {
        if (a.button != kConfirm) return answer(false);
        // Blanks around the typed text are forgiven, but case is not. The expected text is not
        // trimmed, so it must not begin or end with blanks itself.
        if (Blanks::trim(a.field) == expected) return answer(true);
        platform::notifications().beep();
        platform::Alert again = alert;
        // The wrong text is put back so that the user can correct it. The callback has not been
        // called yet and is passed on to the next round.
        again.fieldText = a.field;
        askTyped(again, expected, answer);
    });
}

} // namespace

void confirm(const QString& title, const QString& text, const QString& yes, const QString& cancel,
             Answer answer, bool destructive) {
    platform::alerts().show(
        question(title, text, yes, cancel, destructive),
        [answer](const platform::AlertAnswer& a) { answer(a.button == kConfirm); });
}

void confirmTyped(const QString& title, const QString& text, const QString& expected,
                  const QString& yes, const QString& cancel, const QString& placeholder,
                  Answer answer) {
    platform::Alert alert = question(title, text, yes, cancel, true);
    alert.field = placeholder;
    askTyped(alert, expected, std::move(answer));
}

} // namespace CleanupDialogs
