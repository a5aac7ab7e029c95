#pragma once
#include "ui/exportrun/RowList.h"
#include "ui/shell/ModelStateReader.h"

#include <QtQml/qqmlregistration.h>

// What the export destination screen shows and does: the rows of the places offered (the last
// place under its own header), the path preview and the name, the acknowledgement a syncing
// place needs, the .zip switch, the space note and whether the export can start.
class ExportWhereState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    // type ("header", "dest" or "other"), title, subtitle, subtitleWarns, symbol, available,
    // selected, destId
    Q_PROPERTY(RowList* rows READ rows CONSTANT)
    Q_PROPERTY(bool chosen READ chosen NOTIFY stateChanged)
    Q_PROPERTY(QString pathPreview READ pathPreview NOTIFY stateChanged)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY stateChanged)
    Q_PROPERTY(QString warning READ warning NOTIFY stateChanged) // "" when none
    Q_PROPERTY(bool ack READ ack WRITE setAck NOTIFY stateChanged)
    Q_PROPERTY(bool zip READ zip WRITE setZip NOTIFY stateChanged)
    Q_PROPERTY(QString note READ note NOTIFY stateChanged) // "" when none
    Q_PROPERTY(Level noteLevel READ noteLevel NOTIFY stateChanged)
    Q_PROPERTY(bool canStart READ canStart NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged) // "" when none
public:
    enum Level { Info, Warn, Block };
    Q_ENUM(Level)
    // The longest name kept from the field.
    static constexpr int maxLabel = 40;

    explicit ExportWhereState(QObject* parent = nullptr);

    RowList* rows() { return &rows_; }
    bool chosen() const { return chosen_; }
    QString pathPreview() const { return pathPreview_; }
    QString label() const { return label_; }
    void setLabel(const QString& text);
    QString warning() const { return warning_; }
    bool ack() const { return ack_; }
    void setAck(bool on);
    bool zip() const { return zip_; }
    void setZip(bool on);
    QString note() const { return note_; }
    Level noteLevel() const { return noteLevel_; }
    bool canStart() const { return canStart_; }
    QString errorText() const { return errorText_; }

    Q_INVOKABLE void choose(const QString& destId);
    Q_INVOKABLE void chooseOther();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void start();

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;
    void reread() override;

private:
    RowList rows_;
    bool chosen_ = false;
    QString pathPreview_;
    QString label_;
    QString warning_;
    bool ack_ = false;
    bool zip_ = false;
    QString note_;
    Level noteLevel_ = Info;
    bool canStart_ = false;
    QString errorText_;
};
