#pragma once
#include "ui/shell/ModelStateReader.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// What the automation tab shows above its list of folders, read from the model: the state line,
// the schedule card and its menu, the run buttons, the preview card of a dry run and the heading
// of the monitored folders; and the tab's actions, each one model operation.
class AutomationState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    // The installed schedule is off.
    Q_PROPERTY(bool off READ off NOTIFY stateChanged)
    Q_PROPERTY(QString stateText READ stateText NOTIFY stateChanged)
    Q_PROPERTY(QString cardTitle READ cardTitle NOTIFY stateChanged)
    Q_PROPERTY(QString cardText READ cardText NOTIFY stateChanged)
    // The installed schedule's text, two blanks and a triangle.
    Q_PROPERTY(QString menuLabel READ menuLabel NOTIFY stateChanged)
    // Every schedule as {raw, text}, in the menu's order.
    Q_PROPERTY(QVariantList schedules READ schedules NOTIFY stateChanged)
    // Simulate, Run now and Remove label: outside the standard mode only.
    Q_PROPERTY(bool advanced READ advanced NOTIFY stateChanged)
    Q_PROPERTY(bool preview READ preview NOTIFY stateChanged)
    Q_PROPERTY(QString previewText READ previewText NOTIFY stateChanged)
    Q_PROPERTY(bool canApplyPreview READ canApplyPreview NOTIFY stateChanged)
    Q_PROPERTY(QString monitoredTitle READ monitoredTitle NOTIFY stateChanged)
    Q_PROPERTY(bool sheetOpen READ sheetOpen NOTIFY stateChanged)
    // The engine works on a label: the sheet cannot be dismissed meanwhile.
    Q_PROPERTY(bool labelBusy READ labelBusy NOTIFY stateChanged)
public:
    using ModelStateReader::ModelStateReader;

    bool off() const;
    QString stateText() const;
    QString cardTitle() const;
    QString cardText() const;
    QString menuLabel() const;
    QVariantList schedules() const;
    bool advanced() const;
    bool preview() const;
    QString previewText() const;
    bool canApplyPreview() const;
    QString monitoredTitle() const;
    bool sheetOpen() const;
    bool labelBusy() const;

    // The schedule menu: installs the schedule of this raw value, also the installed one again.
    Q_INVOKABLE void chooseSchedule(const QString& raw);
    Q_INVOKABLE void simulate();
    Q_INVOKABLE void runNow();
    Q_INVOKABLE void openSheet();
    Q_INVOKABLE void closeSheet();
    Q_INVOKABLE void dismissPreview();
    // Removes the card first, then labels.
    Q_INVOKABLE void applyPreview();
    Q_INVOKABLE void addLabel();

    // The rules themselves.
    // The stamp of the last run: the later of the two, the scan's when no automatic run is known.
    static QString lastRun(const QString& lastScan, const QString& lastAuto);
    static QString stateTextOf(const Model& m);

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;
};
