#pragma once
#include "archive/ArchiveModel.h"
#include "ui/archive/ArchiveView.h"

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A made-up export for screenshots of the archive window: real message files over two folders
// and several years in an export folder of the gallery's support folder, opened in an archive
// model of its own. DOVANE_GALLERY_STAGE says what the page shows: "results" (a search with a
// selected row, the default), "empty" (no export at all), "date" (the date popover open),
// "folded" (the export card folded) or "restore" (the restore popover open).
class ArchiveStage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ArchiveView* view READ view CONSTANT)
    Q_PROPERTY(QString stage READ stage CONSTANT)
public:
    explicit ArchiveStage(QObject* parent = nullptr);

    ArchiveView* view() { return &view_; }
    QString stage() const;

    // Writes the export (none for "empty") and opens it.
    Q_INVOKABLE void open();
    // Once listed: searches for `query` and selects the first row.
    Q_INVOKABLE void searchAndSelect(const QString& query);
    // Clicks the visible item named `name` under `root`, as the user does.
    Q_INVOKABLE static void click(QQuickItem* root, const QString& name);

private:
    ArchiveModel model_;
    ArchiveView view_{model_};
};
