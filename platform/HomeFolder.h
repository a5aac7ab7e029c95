#pragma once
#include "platform/Injectable.h"

#include <QString>

#include <optional>

namespace platform {

// The user's real home folder, where the service manager looks for the user's agents and
// units. Unlike the base folder it never follows DOVANE_HOME; tests replace it so they never
// write into the real home.
class HomeFolder {
public:
    virtual ~HomeFolder() = default;
    virtual QString path() const = 0;
};

class PosixHomeFolder final : public HomeFolder {
public:
    QString path() const override; // $HOME, else the password database's entry
};

using HomeFolderSeam = Injectable<HomeFolder, PosixHomeFolder>;
inline QString realHome() {
    return HomeFolderSeam::get().path();
}

// The desktop folder the user's folder names give (user-dirs.dirs under the configuration folder
// of the home folder in HOME), else "Desktop" in that home folder, whether it exists or not; none
// when no absolute path comes of it. Reads a file: never call it on the main thread.
std::optional<QString> desktopFolder();

} // namespace platform
