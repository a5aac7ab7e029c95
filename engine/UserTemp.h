#pragma once
#include <QString>

// The user's own temporary folder, where the engine's request and report files live for the
// length of one run: TMPDIR, else XDG_RUNTIME_DIR, else /tmp (the first that is an absolute
// path to a folder). What is made here only the user can read, and is named afresh each time
// so nothing prepared by someone else is ever used.
namespace UserTemp {

// The folder, without a final "/".
QString folder();

// A new empty file "<folder>/<prefix><UUID><suffix>" with mode 0600, created exclusively (never
// through a link or over something already there); empty when it could not be made.
QString makePrivateFile(const QString& prefix, const QString& suffix);

// A new folder "<folder>/<prefix><UUID>/" with mode 0700; empty when it could not be made.
QString makePrivateFolder(const QString& prefix);

// True when `path` (a file or folder, a final "/" allowed) lies directly in the folder and is
// named `prefix`, a UUID and `suffix`, and is not a link: what the two makers above name.
bool isPrivateName(const QString& path, const QString& prefix, const QString& suffix = {});

} // namespace UserTemp
