#pragma once
#include "model/Model.h"
#include "ui/shell/ModeGesture.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The click area of the version line, covering the text's whole rectangle: its runs of clicks
// call `Model.activateMode`. While it is in a window, an application-wide event filter sees every
// left press first (never taking it): a press outside this item's rectangle ends the run without
// a result. Leaving the window ends the run too. No hover look, no cursor change.
class VersionGesture : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Model* model READ model WRITE setModel NOTIFY modelChanged)
public:
    explicit VersionGesture(QQuickItem* parent = nullptr);
    ~VersionGesture() override;

    Model* model() const { return model_; }
    void setModel(Model* model);
    const ClickCounter& counter() const { return counter_; }

signals:
    void modelChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(bool on);

    QPointer<Model> model_;
    ClickCounter counter_;
    bool watching_ = false;
};
