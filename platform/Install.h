#pragma once
#include <QString>

namespace platform {

// Where the installed tree lies: bin/, libexec/dovane/, share/dovane/ under one prefix.
// Found from the running executable, so the build tree and an installed tree both run.
QString installPrefix();
// Tests run from their own folders and point the layer at the build tree instead.
void setInstallPrefix(const QString& prefix);

QString engineExecutable();  // libexec/dovane/osascript
QString engineScript();      // share/dovane/engine.applescript, or empty when it is missing
QString programExecutable(); // bin/dovane
QString shareDir();          // share/dovane/

} // namespace platform
