#pragma once
#include <QString>

// The folders, years and categories that a scan offers for labeling or export.

// One Outlook category offered for an export by category; its name is its id.
struct CatItem {
    QString name;
    bool managed = false; // one of the labels this program applies
    bool selected = false;

    const QString& id() const { return name; }
};

// One year of a sent-mail folder.
struct SentItem {
    QString id;
    QString acc;
    QString fid;
    QString name;
    int year = 0;
    qint64 count = 0;
    bool configured = false;
    bool selected = false;
    QString applied;
};

// One scanned folder offered for labeling.
struct FolderItem {
    QString id;
    QString acc;
    QString fid;
    QString path;
    QString cat; // the label chosen for it
    qint64 count = 0;
    bool configured = false;
    bool selected = false;
    QString applied;
    QString exported; // stamp of its latest export; empty when never exported
    QString group;    // the account group it is shown under
    int rank = 9;     // role rank; 9 for a folder without a special role
};

// One folder offered for export.
struct ExportItem {
    QString id;
    QString acc;
    QString fid;
    QString kind; // "recv" or "sent"
    QString rel;  // path below its account
    qint64 count = 0;
    QString title;
    bool selected = false;
    QString exported; // stamp of its latest export; empty when never exported
};

// The messages of a sent-mail folder that have no year.
struct UndatedSent {
    QString id; // the folder id
    QString acc;
    QString name;
    qint64 n = 0;

    bool operator==(const UndatedSent&) const = default;
};
