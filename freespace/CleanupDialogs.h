#pragma once
#include <QString>

#include <functional>

// The questions that confirm a free-space step. Return always answers no, so the confirm button
// counts only when clicked. Main thread only; the answer comes later, on the main thread, and the
// caller checks its preconditions again before it acts (answers and timers arrive meanwhile).
namespace CleanupDialogs {

using Answer = std::function<void(bool confirmed)>;

// A yes-or-no question: a warning with a destructive confirm button, or, with `destructive`
// false, an informational one.
void confirm(const QString& title, const QString& text, const QString& yes, const QString& cancel,
             Answer answer, bool destructive = true);

// The strongest confirmation: the confirm button counts only with `expected` typed (blanks and
// tabs around it ignored). A wrong entry beeps and asks again with what was typed.
void confirmTyped(const QString& title, const QString& text, const QString& expected,
                  const QString& yes, const QString& cancel, const QString& placeholder,
                  Answer answer);

} // namespace CleanupDialogs
