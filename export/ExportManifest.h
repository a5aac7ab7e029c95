#pragma once
#include "export/Exporter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Check 1 of a staged export and the summary files written beside its messages.
namespace ExportManifest {

inline const QString manifestFile = QStringLiteral("MANIFEST.csv");
inline const QString readmeFile = QStringLiteral("README.txt");
inline const QString metaFile = QStringLiteral("MANIFEST-META.csv");

// What check 1 found, its rows in the order of the files given.
struct Check {
    QList<Exporter::Row> rows;
    int invalid = 0; // not a whole message, or no digest
    // The first invalid files, as "path (reason)", at most `namedInvalid` of them.
    QStringList invalidFiles;
    static constexpr int namedInvalid = 50;
    qint64 bytes = 0;
    int longestPath = 0; // in characters
};

// Reads every file once (verdict and SHA-256 together), several files at a time; `progress`
// gets the finished share every 25 files, from any thread.
Check check(const QString& root, const QStringList& files,
            const std::function<void(double)>& progress = {});

// The text of MANIFEST.csv.
QString manifestText(const QList<Exporter::Row>& rows);
// Writes MANIFEST.csv at `path` atomically, row by row, never holding its whole text.
bool writeManifest(const QString& path, const QList<Exporter::Row>& rows);

// The text of README.txt; the recovery line only when `quarantined` is at least 1.
QString readmeText(const QString& stamp, int files, qint64 bytes, int quarantined);

} // namespace ExportManifest
