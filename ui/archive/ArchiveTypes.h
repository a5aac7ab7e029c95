#pragma once
#include "archive/ArchiveKeys.h"

#include <QtQml/qqmlregistration.h>

// The arrow-key catcher behind the archive's result list.
struct ArchiveKeysType {
    Q_GADGET
    QML_FOREIGN(ArchiveKeys)
    QML_NAMED_ELEMENT(ArchiveKeys)
};
