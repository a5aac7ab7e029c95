#pragma once
#include "ui/shell/ModelStateReader.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// Which folder the pro folder panel shows (the one the pro layout has chosen), where it lies,
// and the panel's tab. It writes only the tab; it never starts a preview read.
class ProPanelState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString fid READ fid NOTIFY stateChanged) // empty: no folder
    Q_PROPERTY(QString acc READ acc NOTIFY stateChanged)
    Q_PROPERTY(QString place READ place NOTIFY stateChanged)
    Q_PROPERTY(QString tab READ tab NOTIFY stateChanged)
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY stateChanged)
public:
    using ModelStateReader::ModelStateReader;

    QString fid() const;
    QString acc() const;
    QString place() const;
    QString tab() const;       // "preview" or "log"
    QVariantList tabs() const; // {name, title} in tab order

    // The panel's tab becomes the one named; other words change nothing.
    Q_INVOKABLE void chooseTab(const QString& name);

    // The rules themselves.
    static QString rawValue(ProTab tab);
    static std::optional<ProTab> proTabFromRaw(const QString& raw);
    // A subfolder's ancestors from the top down, " › " between them; a top folder's account.
    static QString placeLine(const Model& m, const LNode& node);

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;

private:
    std::optional<LNode> node() const;
};
