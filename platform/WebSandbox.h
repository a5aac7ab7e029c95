#pragma once

// The browser engine's sandbox, which stays on in the program. The engine refuses to start it
// for the superuser and then ends the whole process, so there web views are not made at all.
namespace platform {

// Drops what would switch the sandbox off (QTWEBENGINE_DISABLE_SANDBOX, sandbox switches in
// QTWEBENGINE_CHROMIUM_FLAGS). The program calls it before its first web view.
void keepWebSandbox();

// For test programs only: switches the sandbox off when they run as the superuser, where the
// engine would otherwise end them.
void allowWebTestsAsRoot();

// Whether a web view can run: not as the superuser with the sandbox on.
bool webViewsCanRun();

} // namespace platform
