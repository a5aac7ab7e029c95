#pragma once
#include "ui/shell/ModelStateReader.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// What the about tab shows, read from the model: the sections and the one selected, whether
// the header offers them (not in the pro mode, where the side panel does), the version line, a
// newer version, the access row, and what the advanced section offers.
class AboutState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    // Each section as {value, title}, in order.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY stateChanged)
    Q_PROPERTY(QString section READ section NOTIFY stateChanged)
    Q_PROPERTY(bool chips READ chips NOTIFY stateChanged)
    Q_PROPERTY(QString versionLine READ versionLine CONSTANT)
    // "" while no newer version is known.
    Q_PROPERTY(QString newVersion READ newVersion NOTIFY stateChanged)
    Q_PROPERTY(bool accessShown READ accessShown NOTIFY stateChanged)
    Q_PROPERTY(QString accessLabel READ accessLabel NOTIFY stateChanged)
    Q_PROPERTY(QString accessNote READ accessNote NOTIFY stateChanged)
    Q_PROPERTY(bool accessWarn READ accessWarn NOTIFY stateChanged)
    Q_PROPERTY(bool modeUnlocked READ modeUnlocked NOTIFY stateChanged)
    // Reset is offered once labels were applied.
    Q_PROPERTY(bool resetOffered READ resetOffered NOTIFY stateChanged)
public:
    using ModelStateReader::ModelStateReader;

    QVariantList sections() const;
    QString section() const;
    bool chips() const;
    static QString versionLine();
    QString newVersion() const;
    bool accessShown() const;
    QString accessLabel() const;
    QString accessNote() const;
    bool accessWarn() const;
    bool modeUnlocked() const;
    bool resetOffered() const;

    Q_INVOKABLE void choose(const QString& section);
    // The diagnostics page, with a report started.
    Q_INVOKABLE void openDiagnostics();

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;

private:
    std::optional<CheckItem> access() const;
};
