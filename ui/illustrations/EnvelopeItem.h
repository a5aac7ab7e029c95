#pragma once
#include "ui/illustrations/IllustrationItem.h"

// The envelope illustration as an item: animated, `fps` frames a second through a cycle of
// `cycle` seconds in step with the clock (every envelope on screen shows the same phase), or the
// still picture.
class EnvelopeItem : public IllustrationItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool still READ still WRITE setStill NOTIFY stillChanged)
    Q_PROPERTY(double cycle READ cycle WRITE setCycle NOTIFY cycleChanged)
    Q_PROPERTY(double fps READ fps WRITE setFps NOTIFY fpsChanged)
public:
    explicit EnvelopeItem(QQuickItem* parent = nullptr);

    bool still() const { return still_; }
    void setStill(bool still);
    double cycle() const { return cycle_; }
    void setCycle(double cycle);
    double fps() const { return fps_; }
    void setFps(double fps);

    void paint(QPainter* painter) override;

signals:
    void stillChanged();
    void cycleChanged();
    void fpsChanged();

protected:
    bool moves() const override { return !still_; }
    void advance(double now) override;

private:
    bool still_ = false;
    double cycle_ = 7;
    double fps_ = 12;
    double t_ = 0; // seconds into the cycle of the frame shown
};
