#pragma once
#include "ui/pro/ProPalette.h"
#include "ui/shell/ModelStateReader.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The free-space side panel and its filter chips: the plan of the last check narrowed by the
// folder and year picks, the chart of each (each ignoring its own pick), and the picks' chips.
class ProCleanupPanelState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    // The panel shows only while removal is on, in the free section's pick stage.
    Q_PROPERTY(bool shown READ shown NOTIFY stateChanged)
    Q_PROPERTY(bool hasSummary READ hasSummary NOTIFY stateChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY stateChanged)
    Q_PROPERTY(QString canFree READ canFree NOTIFY stateChanged)
    Q_PROPERTY(QString stays READ stays NOTIFY stateChanged)
    Q_PROPERTY(QString sizeText READ sizeText NOTIFY stateChanged)
    Q_PROPERTY(QString numberText READ numberText NOTIFY stateChanged)
    Q_PROPERTY(QVariantList folderSlices READ folderSlices NOTIFY stateChanged)
    Q_PROPERTY(QStringList folderValues READ folderValues NOTIFY stateChanged)
    Q_PROPERTY(QString folderKey READ folderKey NOTIFY stateChanged)
    Q_PROPERTY(QVariantList yearSlices READ yearSlices NOTIFY stateChanged)
    Q_PROPERTY(QStringList yearValues READ yearValues NOTIFY stateChanged)
    Q_PROPERTY(QString yearKey READ yearKey NOTIFY stateChanged)
    // The working mode is pro: the chips show only then.
    Q_PROPERTY(bool pro READ pro NOTIFY stateChanged)
    // The chips' titles; "" when that pick is not set.
    Q_PROPERTY(QString folderChip READ folderChip NOTIFY stateChanged)
    Q_PROPERTY(QString yearChip READ yearChip NOTIFY stateChanged)
public:
    using ModelStateReader::ModelStateReader;

    bool shown() const;
    bool pro() const;
    bool hasSummary() const;
    QString countText() const;
    QString canFree() const;
    QString stays() const;
    QString sizeText() const;
    QString numberText() const;
    QVariantList folderSlices() const;
    QStringList folderValues() const;
    QString folderKey() const;
    QVariantList yearSlices() const;
    QStringList yearValues() const;
    QString yearKey() const;
    QString folderChip() const;
    QString yearChip() const;

    // A click on a slice (a map from folderSlices or yearSlices): toggles that pick.
    Q_INVOKABLE void pickFolder(const QVariantMap& slice);
    Q_INVOKABLE void pickYear(const QVariantMap& slice);
    Q_INVOKABLE void clearFolder();
    Q_INVOKABLE void clearYear();
    Q_INVOKABLE void clearAll();

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;
    void reread() override;

private:
    CleanupModel* cleanup() const;

    // Worked out once per change of what the panel reads: a summary may hold many messages.
    int count_ = 0;
    qint64 bytes_ = 0;
    QList<DonutSlice> folderChart_;
    QList<DonutSlice> yearChart_;
};
