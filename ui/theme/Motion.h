#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

class QQmlEngine;
class QJSEngine;
namespace platform {
class DesktopLook;
class Activation;
} // namespace platform

// Reduced motion: DOVANE_REDUCE_MOTION, else the desktop's animation setting (animations off
// means reduced), re-read each time the application becomes active. While `reduce` is on, the
// page, tab, selection and text-state animations and the status pulse take no time; the short
// hover feedback (`hover`) stays.
class Motion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool reduce READ reduce NOTIFY reduceChanged)
    Q_PROPERTY(int hover READ hover CONSTANT)
    // The shell's animations, in milliseconds; all 0 while motion is reduced: tab titles, the
    // sliding pill, and the page change (its driver, the fade-in after its delay, the fade-out).
    Q_PROPERTY(int text READ text NOTIFY reduceChanged)
    Q_PROPERTY(int pill READ pill NOTIFY reduceChanged)
    Q_PROPERTY(int pageDriver READ pageDriver NOTIFY reduceChanged)
    Q_PROPERTY(int pageIn READ pageIn NOTIFY reduceChanged)
    Q_PROPERTY(int pageInDelay READ pageInDelay NOTIFY reduceChanged)
    Q_PROPERTY(int pageOut READ pageOut NOTIFY reduceChanged)
public:
    Motion(platform::DesktopLook& look, platform::Activation& activation,
           QObject* parent = nullptr);
    static Motion* create(QQmlEngine*, QJSEngine*);

    bool reduce() const { return reduce_; }
    static constexpr int hover() { return 120; }
    int text() const { return reduce_ ? 0 : 220; }
    int pill() const { return reduce_ ? 0 : 600; }
    int pageDriver() const { return reduce_ ? 0 : 320; }
    int pageIn() const { return reduce_ ? 0 : 320; }
    int pageInDelay() const { return reduce_ ? 0 : 100; }
    int pageOut() const { return reduce_ ? 0 : 120; }
    void reread();

    // The rule itself: the variable wins when it reads as a yes or a no.
    static bool decide(const QString& env, std::optional<bool> desktopAnimations);

signals:
    void reduceChanged();

private:
    platform::DesktopLook& look_;
    bool reduce_ = false;
};
