#pragma once
#include "foundation/History.h"
#include "ui/shell/ModelStateReader.h"

#include <QtQml/qqmlregistration.h>

#include <optional>

class ProHistory;

// The history side panel: the history row picked in the pro mode, else the newest, with what
// it tells and, for an export whose folder is there, its two links.
class ProHistoryPanelState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(QString when READ when NOTIFY stateChanged)
    Q_PROPERTY(QString account READ account NOTIFY stateChanged)
    Q_PROPERTY(QString status READ status NOTIFY stateChanged)
    Q_PROPERTY(QString statusTone READ statusTone NOTIFY stateChanged)
    Q_PROPERTY(QString what READ what NOTIFY stateChanged)
    Q_PROPERTY(QString location READ location NOTIFY stateChanged)
    Q_PROPERTY(bool links READ links NOTIFY stateChanged)
public:
    using ModelStateReader::ModelStateReader;

    bool shown() const { return line().has_value(); }
    QString title() const;
    QString when() const;
    QString account() const;
    QString status() const;
    QString statusTone() const;
    QString what() const;
    QString location() const;
    bool links() const;

    Q_INVOKABLE void openLocation();
    Q_INVOKABLE void openManifest();

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;

private:
    std::optional<HistRow> line() const;
};
