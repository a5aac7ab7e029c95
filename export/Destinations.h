#pragma once
#include "export/Dest.h"

#include <QList>
#include <QString>

// Where exports can be saved. Reads only the file system, the mount table and the settings, so
// every operation may run on any thread.
namespace Destinations {

// The user's iCloud Drive folder: the home folder + "/Library/Mobile
// Documents/com~apple~CloudDocs".
QString iCloudRoot();
// The folder of the synced cloud libraries: the home folder + "/Library/CloudStorage".
QString cloudStorageRoot();

// The destinations found now, in the order offered: Documents, iCloud Drive, the OneDrive and
// SharePoint libraries, then the removable and network volumes.
QList<Dest> detect();

// What kind of place `path` is. With `record`, a mounted volume's kind is remembered under
// "destKind.vol:" + its name, so the volume is still told apart once it is unmounted.
DestKind kind(const QString& path, bool record = true);

// The name of the volume or cloud library that holds `path`; "" for any other place.
QString placeName(const QString& path);

// Whether `path`, or the nearest folder above it that exists, syncs to iCloud Drive.
bool syncsToICloud(const QString& path);

// The subfolder of every detected destination that receives the export folders.
inline const QString exportsFolder = QStringLiteral("Dovane Exports");

} // namespace Destinations
