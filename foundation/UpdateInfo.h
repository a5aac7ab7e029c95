#pragma once
#include <QString>

// A newer version on offer.
struct UpdateInfo {
    QString latest;
    QString downloadURL; // may be empty
    QString notesURL;    // may be empty

    friend bool operator==(const UpdateInfo&, const UpdateInfo&) = default;
};
