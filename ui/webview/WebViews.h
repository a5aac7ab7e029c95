#pragma once

namespace Ui {

// What the browser engine needs before the application object exists: the scheme mail bodies
// are served under, and the engine's own start. Called once, first thing.
void prepareWebViews();

// Whether this process can show mail bodies in a web view (see platform/WebSandbox.h); where it
// cannot, the plain text of the message is shown.
bool webViewsAvailable();

} // namespace Ui
