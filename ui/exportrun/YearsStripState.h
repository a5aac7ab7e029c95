#pragma once
#include "ui/shell/ModelStateReader.h"

#include <QtQml/qqmlregistration.h>

// The strip under the year row of the export choice: whether the year counts of the shown
// account are being read (with the progress), failed, or are there; nothing otherwise.
class YearsStripState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Shown shown READ shown NOTIFY stateChanged)
    Q_PROPERTY(QString text READ text NOTIFY stateChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged) // 0 while unknown
public:
    enum Shown { Nothing, Reading, Failed, Done };
    Q_ENUM(Shown)

    using ModelStateReader::ModelStateReader;

    Shown shown() const { return shown_; }
    QString text() const { return text_; }
    double progress() const { return progress_; }

    Q_INVOKABLE void skip();      // stops the count, keeping what was read
    Q_INVOKABLE void retry();     // counts the folders still without counts
    Q_INVOKABLE void readAgain(); // counts every folder of the account again

signals:
    void progressChanged();

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;
    void reread() override;

private:
    void readProgress();

    Shown shown_ = Nothing;
    QString text_;
    double progress_ = 0;
};
