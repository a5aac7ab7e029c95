#include "ui/shell/VersionGesture.h"

#include "model/Model.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickWindow>

VersionGesture::VersionGesture(QQuickItem* parent) : QQuickItem(parent) {
    setAcceptedMouseButtons(Qt::LeftButton);
    // Made inside a window, the base class placed it before this class's itemChange could hear.
    if (window()) watch(true);
}

VersionGesture::~VersionGesture() {
    watch(false);
}

void VersionGesture::setModel(Model* model) {
    if (model == model_) return;
    model_ = model;
    emit modelChanged();
}

void VersionGesture::mousePressEvent(QMouseEvent* event) {
    event->accept(); // the click is counted on release, inside the rectangle
}

void VersionGesture::mouseReleaseEvent(QMouseEvent* event) {
    if (!contains(event->position())) return;
    counter_.click([model = model_](std::optional<AppMode> mode) {
        if (mode && model) model->activateMode(*mode);
    });
}

void VersionGesture::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange) {
        watch(data.window != nullptr);
        if (!data.window) counter_.reset();
    } else if (change == ItemVisibleHasChanged && !data.boolValue) {
        counter_.reset();
    }
}

void VersionGesture::watch(bool on) {
    if (on == watching_ || !QCoreApplication::instance()) return;
    watching_ = on;
    if (on)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
}

bool VersionGesture::eventFilter(QObject* watched, QEvent* event) {
    // Every press reaches each object on its way to the window; only the window's own copy
    // counts, so a press is judged once.
    if (event->type() == QEvent::MouseButtonPress && qobject_cast<QWindow*>(watched)) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            // The point in the receiving window's content, origin top-left; only the point is
            // compared, not the window.
            const QRectF line = mapRectToScene(boundingRect());
            if (!line.contains(press->scenePosition())) counter_.reset();
        }
    }
    return false; // the press goes on unchanged
}
