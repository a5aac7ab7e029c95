#pragma once
#include <QString>
#include <QStringList>

// One known export.
struct ExportInfo {
    QString at; // "yyyy-MM-dd HH:mm"
    int count = 0;
    QString dest;
    QString root; // the export folder or .zip
    bool ok = false;
    QStringList accounts;

    bool operator==(const ExportInfo&) const = default;
};
