#pragma once
#include "ui/shell/ModelStateReader.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// What the home view shows, read from the model: the page of the selected tab, whether the pro
// side panel stands beside it, the filtered attention items and the notices. It only reads.
class HomeState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString tab READ tab NOTIFY stateChanged)
    Q_PROPERTY(QString page READ page NOTIFY stateChanged)
    Q_PROPERTY(bool sidePanel READ sidePanel NOTIFY stateChanged)
    Q_PROPERTY(QVariantList attention READ attention NOTIFY stateChanged)
    Q_PROPERTY(QStringList hiddenAttention READ hiddenAttention NOTIFY stateChanged)
    Q_PROPERTY(bool updateStrip READ updateStrip NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool actionBar READ actionBar NOTIFY stateChanged)
public:
    using ModelStateReader::ModelStateReader;

    QString tab() const;
    QString page() const;
    bool sidePanel() const;
    // Each kept item as {id, text, actionTitle}, in the model's order.
    QVariantList attention() const;
    // The ids of the model's attention items that the filter leaves out.
    QStringList hiddenAttention() const;
    bool updateStrip() const;
    QString message() const;   // empty: none, or hidden on the scan tab
    QString errorText() const; // empty: none, or hidden on the scan tab
    bool actionBar() const;

    // The rules themselves.
    // The page of a tab, by the name of its screen.
    static QString pageFor(NavTab tab, AppMode mode, HomePage homePage);
    // The pro side panel stands beside every page of the pro mode but the scan tab's overview
    // and the diagnostics page.
    static bool sidePanelFor(AppMode mode, NavTab tab, HomePage homePage);
    // The attention items in order; the reminder to scan ("noscan") only on the scan and
    // automation tabs.
    static QList<Attn> filteredAttention(const QList<Attn>& items, NavTab tab);

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;
};
