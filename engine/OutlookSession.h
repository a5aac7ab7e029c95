#pragma once
#include <QtGlobal>

#include <optional>

// How many messages the export saved through the mail client since the client was last
// launched, against a budget per launch. Kept in the settings ("outlookLaunch",
// "outlookSaves") so it survives restarts of the program. Main thread.
namespace OutlookSession {

constexpr int budget = 1000;

// The running client's launch time in seconds since 1970; none when it does not run or the
// system gives no launch date.
std::optional<double> launch();
// Saves counted for the running client's launch: 0 when it does not run; a launch more than
// 2 seconds away from the stored one starts a new count.
qint64 saves();
// Counts n more saves; nothing for n below 1 or when the client does not run.
void add(qint64 n);
// Saves still allowed, never below 0.
qint64 left();
// Marks the budget of the current launch as used up.
void markExhausted();

} // namespace OutlookSession
