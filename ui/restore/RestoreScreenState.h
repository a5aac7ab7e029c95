#pragma once
#include "ui/progress/SmoothValue.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class RestoreRun;

// The main window's restore screen as its views read it: the face to show, the progress of the
// running pass with its smoothed bar, and the outcome of the last pass, all of the one restore
// run; and the run's stop, continue and close.
class RestoreScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Face face READ face NOTIFY phaseChanged)
    Q_PROPERTY(bool hasProgress READ hasProgress NOTIFY progressChanged)
    Q_PROPERTY(QString progressLabel READ progressLabel NOTIFY progressChanged)
    Q_PROPERTY(int percent READ percent NOTIFY progressChanged)
    Q_PROPERTY(QString counts READ counts NOTIFY progressChanged)
    Q_PROPERTY(SmoothValue* smooth READ smooth CONSTANT)
    Q_PROPERTY(bool stopping READ stopping NOTIFY outcomeChanged)
    Q_PROPERTY(QString resultText READ resultText NOTIFY outcomeChanged)
    Q_PROPERTY(bool stopped READ stopped NOTIFY outcomeChanged)
    Q_PROPERTY(bool hadProblems READ hadProblems NOTIFY outcomeChanged)
    Q_PROPERTY(int leftCount READ leftCount NOTIFY outcomeChanged)
    Q_PROPERTY(QString leftText READ leftText NOTIFY outcomeChanged)

public:
    enum Face { Nothing, Working, Result };
    Q_ENUM(Face)

    explicit RestoreScreenState(QObject* parent = nullptr);
    // For tests: a run other than the shared one.
    explicit RestoreScreenState(RestoreRun& run, QObject* parent = nullptr);
    ~RestoreScreenState() override;

    Face face() const;
    bool hasProgress() const;
    // The step and "{d} of {t} messages"; the counts line with the problems part when any.
    QString progressLabel() const;
    QString counts() const;
    // The whole percent of the messages done, as the label counts them.
    int percent() const;
    SmoothValue* smooth() { return &smooth_; }
    bool stopping() const;
    QString resultText() const;
    bool stopped() const;
    bool hadProblems() const;
    int leftCount() const;
    QString leftText() const;

    // The fraction of the pass done: none without progress, a total below 1 counted as 1.
    std::optional<double> fraction() const;

    Q_INVOKABLE void stop();
    Q_INVOKABLE void continueRun();
    Q_INVOKABLE void close();

signals:
    void phaseChanged();
    void progressChanged();
    void outcomeChanged();

private:
    void followPhase();

    RestoreRun& run_;
    SmoothValue smooth_;
};
