#pragma once
#include "ui/shell/ModelStateReader.h"

#include <QtQml/qqmlregistration.h>

// What the paused export screen shows and does: why the export stopped and what is kept, the
// note when the mail client stopped saving early, and the three ways on. While a continuation
// is prepared or runs, none of them can be used.
class ExportPausedState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString reasonText READ reasonText NOTIFY stateChanged)
    Q_PROPERTY(QString blockedNote READ blockedNote NOTIFY stateChanged) // "" when none
    Q_PROPERTY(bool offersFinish READ offersFinish NOTIFY stateChanged)
    Q_PROPERTY(QString continueTitle READ continueTitle NOTIFY stateChanged)
    Q_PROPERTY(bool resuming READ resuming NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged) // "" when none
public:
    using ModelStateReader::ModelStateReader;

    QString reasonText() const { return reasonText_; }
    QString blockedNote() const { return blockedNote_; }
    bool offersFinish() const { return offersFinish_; }
    QString continueTitle() const { return continueTitle_; }
    bool resuming() const { return resuming_; }
    QString errorText() const { return errorText_; }

    // The question asked before the temporary copy is deleted.
    QString discardQuestion() const;

    Q_INVOKABLE void continueExport();
    Q_INVOKABLE void finishNow();
    // Asks first; only the explicit yes deletes the temporary copy.
    Q_INVOKABLE void confirmDiscard();

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;
    void reread() override;

private:
    QString reasonText_;
    QString blockedNote_;
    bool offersFinish_ = true;
    QString continueTitle_;
    bool resuming_ = false;
    QString errorText_;
};
