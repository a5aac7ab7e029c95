#pragma once
#include <optional>
#include <string>

// The one rule for the folder everything of the program lives under, shared by the settings,
// the archive index and the platform layer so they can never disagree. Reads the environment at
// each call and is safe on any thread.
namespace BaseFolder {

// DOVANE_HOME when it is set and not empty, else the user's home folder; used unchanged.
std::string path();

// The user's home folder: HOME when set and not empty, else the password database's entry;
// empty when neither gives one.
std::string home();

// The pure rule behind path(): an absent or empty `dovaneHome` gives `home`.
std::string choose(const std::optional<std::string>& dovaneHome, const std::string& home);

} // namespace BaseFolder
