#pragma once
#include "archive/ArchiveModel.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The restore button at the top of the archive's sidebar: whether the one restore run is free,
// the title of its "all" choice, and the two choices, each confirmed before the archive model
// hands its messages to the restore run, and a notice when that run cannot take them.
class ArchiveRestoreState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the archive window")
    Q_PROPERTY(bool runIdle READ runIdle NOTIFY runIdleChanged)
    Q_PROPERTY(QString allTitle READ allTitle NOTIFY listChanged)
    Q_PROPERTY(bool hasRows READ hasRows NOTIFY listChanged)

public:
    explicit ArchiveRestoreState(ArchiveModel& model, QObject* parent = nullptr);

    bool runIdle() const;
    // "All {n} messages in this list": the total of matches, else the rows loaded.
    QString allTitle() const;
    bool hasRows() const;

    // The selected message, or every message the search and filters match, after the user
    // confirmed.
    Q_INVOKABLE void restoreSelected();
    Q_INVOKABLE void restoreAll();
    // Asks before handing `paths` of the export `root` to the restore; nothing for an empty list.
    // A confirmed restore that cannot start says why.
    void confirm(const QString& root, const QStringList& paths);

signals:
    void runIdleChanged();
    void listChanged();

private:
    static void refused(ArchiveModel::Refusal why);

    ArchiveModel& model_;
};
