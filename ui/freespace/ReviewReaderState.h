#pragma once
#include "ui/freespace/MessageSheetState.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class CleanupModel;

// The review window's reader pane: the message selected in the list, read from its export
// folder and parsed off the main thread. A parse that ends after the selection changed is
// dropped, so the pane never shows another message than the selected one. One sheet serves
// every message it shows. Nothing it does touches the mail client, the choice or the marks.
class ReviewReaderState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Phase phase READ phase NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)        // the text of every phase but shown
    Q_PROPERTY(MessageSheetState* sheet READ sheet CONSTANT) // what the Shown phase shows
public:
    enum Phase { Hint, Loading, Failed, Shown };
    Q_ENUM(Phase)

    explicit ReviewReaderState(QObject* parent = nullptr);

    Phase phase() const { return phase_; }
    QString note() const;
    MessageSheetState* sheet() const { return sheet_; }

    // Loads the message at `path` (relative to its export folder) among the controller's listed
    // messages; none shows the hint.
    void select(const CleanupModel& cleanup, const std::optional<QString>& path);

signals:
    void changed();

private:
    void enter(Phase phase);

    Phase phase_ = Hint;
    MessageSheetState* sheet_;
    quint64 generation_ = 0; // every selection takes a new one; older parses are dropped
};
