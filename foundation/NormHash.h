#pragma once
#include <QString>

#include <optional>

namespace Reconcile {

// SHA-256 (64 lower-case hex digits) of a message file with every multipart boundary token the
// mail client makes anew at each save ("B_" digits "_" digits) replaced by "B_X", so two saves
// of one message hash alike. None when the file cannot be read.
std::optional<QString> normHash(const QString& path);
// The same from a descriptor open for reading on the file (the caller closes it).
std::optional<QString> normHashOpen(int fd);

} // namespace Reconcile
