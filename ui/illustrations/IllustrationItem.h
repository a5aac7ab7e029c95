#pragma once
#include <QQuickPaintedItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class WindowVisibilityReader;

// A painted illustration that moves on a timer. The timer runs only while the item is visible,
// its window can be seen and motion is not reduced; stopped, the last frame stays. A frame is
// chosen on the GUI thread (`advance`) and painted from what was chosen.
class IllustrationItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
public:
    ~IllustrationItem() override;

    bool dark() const { return dark_; }
    void setDark(bool dark);
    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool reduce);
    bool running() const { return timer_.isActive(); }

signals:
    void darkChanged();
    void reduceMotionChanged();
    void runningChanged();

protected:
    explicit IllustrationItem(QQuickItem* parent);

    // Whether its frames change with time.
    virtual bool moves() const = 0;
    // Picks the frame for the moment `now` (seconds since the epoch).
    virtual void advance(double now) = 0;
    virtual void appearanceChanged() {}
    virtual void motionChanged() {}

    void setFrameInterval(int ms) { timer_.setInterval(ms); }
    // Starts or stops the timer as the rules now say.
    void reconsider();
    // Picks the frame for this moment and asks for a paint.
    void tick();
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    QTimer timer_;
    WindowVisibilityReader* reader_ = nullptr;
    bool dark_ = false;
    bool reduceMotion_ = false;
    bool windowSeen_ = false;
};
