#pragma once
#include "model/Timers.h"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// The fraction a progress bar or ring draws: it chases each reported fraction within about a
// second, creeps on at the estimated speed between reports, never goes back and never passes
// 0.995, so a bar reads at most 99 % until its screen is replaced. Main thread only; the time
// comes from the platform clock, the 0.1 s tick from the model's timers.
class SmoothValue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("each progress screen's feed owns its value")
    Q_PROPERTY(double shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(int percent READ percent NOTIFY shownChanged)
public:
    explicit SmoothValue(QObject* parent = nullptr);
    ~SmoothValue() override;

    double shown() const { return shown_; }
    // The whole percentage drawn, cut towards zero.
    int percent() const;
    bool running() const { return ticker_ != nullptr; }

    // Feeds a reported fraction in; none, NaN, infinities and reports not above the last one
    // are ignored.
    void set(std::optional<double> value, const QDateTime& now);
    void set(std::optional<double> value);
    // One step of the animation.
    void tick(const QDateTime& now);
    // Back to nothing shown; a running tick keeps running.
    void reset(const QDateTime& now);
    void reset();
    // Ticks every 0.1 s (a running tick is replaced); stop ends it.
    void start();
    void stop();

signals:
    void shownChanged();
    void changed(); // every publication of `shown`, equal values included

private:
    void publish(double value);

    double shown_ = 0;
    double target_ = 0;
    double rate_ = 0; // fraction per second; 0 while unknown
    double lastStep_ = 0.04;
    QDateTime lastTick_;
    std::optional<QDateTime> lastUpdate_;
    std::unique_ptr<Ticker> ticker_;
};
