#pragma once
#include "engine/Sched.h"
#include "foundation/Config.h"
#include "foundation/SimResult.h"
#include "model/AutoTree.h"
#include "model/Flow.h"
#include "model/LabelMergeAsk.h"
#include "model/ManagedLabels.h"
#include "model/Observable.h"

#include <QSet>

#include <functional>
#include <optional>

// Automatic labeling: the schedule, labeling now and recovering an interrupted run, the tree of
// monitored folders, and listing, renaming, merging and removing labels.
class AutomationFlow : public Flow {
    Q_OBJECT
public:
    using OptionalText = std::optional<QString>;
    using TextSet = QSet<QString>;
    using MergeAsk = LabelMergeAsk;

    explicit AutomationFlow(Model& model);
    ~AutomationFlow() override;

    // ---- Schedule and automatic labeling runs ----
    DOVANE_PROPERTY(Sched, schedule, setSchedule, Sched::off)
    // A labeling run's journal is left with no engine running; kept current by the status
    // refresh and checkInterrupted (the engine check runs ps, never on the main thread).
    DOVANE_PROPERTY(bool, interruptedMarking, setInterruptedMarking, false)
    DOVANE_PROPERTY(bool, recovering, setRecovering, false)
public:
    Q_INVOKABLE void markNow();
    Q_INVOKABLE void labelNow();
    Q_INVOKABLE void resume();
    Q_INVOKABLE void recoverInterrupted();
    // Checks for an interrupted run off the main thread, publishes it, then calls `then` with it.
    void checkInterrupted(std::function<void(bool)> then);
    void setScheduleLive(Sched sched);
    void resaveSchedule(); // installs the chosen schedule's agent again, then refreshes
    Q_INVOKABLE QString nextRunText() const;

    // ---- Monitored folders and the automation tree ----
    DOVANE_PROPERTY(TextSet, autoExpanded, setAutoExpanded, {})
    DOVANE_PROPERTY(TextSet, monExpanded, setMonExpanded, {})
    DOVANE_PROPERTY(TextSet, accOpen, setAccOpen, {})
    DOVANE_PROPERTY(std::optional<SimResult>, labelPreview, setLabelPreview, std::nullopt)
public:
    QList<ConfigRow> monitoredRows() const;        // applied rows by role rank, then folder path
    TextSet goneLabels() const;                    // folders reported missing since the last run
    bool saveConfig(const QList<ConfigRow>& rows); // config.tsv whole; a failure is logged
    void setMonitored(const ConfigRow& row, bool on);
    Q_INVOKABLE void removeMonitored(const QString& label);
    void toggleAutoNode(const AutoNode& node);

    // ---- Label list; renaming, merging and removing labels ----
    DOVANE_PROPERTY(bool, showManageLabels, setShowManageLabels, false)
    DOVANE_PROPERTY(OptionalText, labelBusy, setLabelBusy, std::nullopt)
    DOVANE_PROPERTY(std::optional<MergeAsk>, mergeAsk, setMergeAsk, std::nullopt)
    // Read from config.tsv on every call; screens read them again when the loaded rows change.
    Q_PROPERTY(QList<ManagedLabel> managedLabels READ managedLabels NOTIFY managedLabelsChanged)
    Q_PROPERTY(QList<ManagedLabelGroup> managedLabelGroups READ managedLabelGroups NOTIFY
                   managedLabelsChanged)
public:
    QList<ManagedLabel> managedLabels() const;
    QList<ManagedLabelGroup> managedLabelGroups() const;
    Q_INVOKABLE QString labelAccounts(const QString& label) const; // joined with ", "
    // An error text for the name field, or none; the engine's answer arrives later.
    Q_INVOKABLE OptionalText renameLabel(const QString& old, const QString& to);
    Q_INVOKABLE void mergeLabel(const QString& from, const QString& into);
    Q_INVOKABLE void removeLabel(const QString& label);

signals:
    void managedLabelsChanged();

private:
    struct LabelRun;
    void startLabelRun(const LabelRun& run);
    void readOutcome(const LabelRun& run, const QString& answer);
    void renameInConfig(const QString& old, const QString& name);

    std::optional<Sched> queuedSchedule_; // chosen while another install ran
    bool resavingSchedule_ = false;
};
