#pragma once
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace platform {

// One question to the freedesktop file-chooser portal over the session bus: `method` is
// "OpenFile" or "SaveFile", `options` its options beside the answer's token. `done` runs later
// on the main thread with the first local path chosen, or none when the user cancelled. When
// the bus refuses the call (no portal), `noPortal` gets `done` instead, to ask another way.
// False, calling nothing, when there is no session bus.
using ChosenPath = std::function<void(const std::optional<QString>&)>;
bool askPortalFileChooser(const QString& method, const QString& title, QVariantMap options,
                          ChosenPath done, std::function<void(ChosenPath)> noPortal);

} // namespace platform
