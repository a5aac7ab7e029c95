#pragma once
#include <QHash>
#include <QString>

// Folders held open by a run that makes or reads many files in few folders, so each file is
// reached from its folder without walking the folder's path again. Closed with the object.
class OpenFolders {
public:
    OpenFolders() = default;
    ~OpenFolders();
    OpenFolders(const OpenFolders&) = delete;
    OpenFolders& operator=(const OpenFolders&) = delete;

    // The folder's descriptor (made first, with its parents, when `make` and it is missing); -1
    // when it cannot be had. A link is not followed.
    int open(const QString& folder, bool make);

private:
    QHash<QString, int> fds_;
};
