#pragma once
#include <QString>

namespace Exporter {

// An abandoned temporary copy of an export in a staging folder.
struct Orphan {
    QString path;
    qint64 bytes = 0;

    bool operator==(const Orphan&) const = default;
};

} // namespace Exporter
