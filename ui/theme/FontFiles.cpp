/*
 * Takes the first match among the data folders; nothing is cached, so each call searches again.
 */
#include "ui/theme/FontFiles.h"

#include <QStandardPaths>

QUrl FontFiles::find(const QString& relative) {
    const QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                QStringLiteral("fonts/") + relative);
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}
