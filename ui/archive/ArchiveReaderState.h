#pragma once
#include "ui/freespace/MessageSheetState.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ArchiveModel;

// The archive's reader pane: the message the archive model has loaded, with the search words
// marked in its subject and body, shown in the pane's one message sheet; the texts are made off
// the main thread. While another message's or other search words' texts are made, the pane
// keeps the ones before.
class ArchiveReaderState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the archive window")
    Q_PROPERTY(Phase phase READ phase NOTIFY changed)
    Q_PROPERTY(MessageSheetState* sheet READ sheet CONSTANT) // what the Shown phase shows
    Q_PROPERTY(QString problem READ problem NOTIFY changed)  // why the Failed phase failed
public:
    enum Phase { Empty, Failed, Shown };
    Q_ENUM(Phase)

    explicit ArchiveReaderState(ArchiveModel& model, QObject* parent = nullptr);

    Phase phase() const { return phase_; }
    MessageSheetState* sheet() const { return sheet_; }
    QString problem() const;

    // Any thread: the sheet's texts of a loaded message, its date in full from the row's time
    // and its folder as the place `viewed` names, the words `terms` marked in its subject and
    // body.
    static MessageSheetState::Content contentOf(const CleanupModel::ViewedMessage& viewed,
                                                double ts, const QStringList& terms, bool webViews);

signals:
    void changed();

private:
    void update();
    void enter(Phase phase);

    ArchiveModel& model_;
    Phase phase_ = Empty;
    MessageSheetState* sheet_;
    quint64 generation_ = 0; // every change takes a new one; older sheets are dropped
};
