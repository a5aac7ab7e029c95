#pragma once
#include "foundation/ApplyResult.h"
#include "foundation/Config.h"
#include "foundation/PreviewRow.h"
#include "foundation/SimResult.h"
#include "model/ChoiceCache.h"
#include "model/Flow.h"
#include "model/LabelPlan.h"
#include "model/NavTypes.h"
#include "model/Observable.h"
#include "model/TrialAnswers.h"

#include <QMap>
#include <QSet>
#include <QStringList>

#include <optional>

// Labeling: the label plan of a scan and the choice screen over it, folder previews, trial runs
// and applying the labels, with the outcome of the last labeling run.
class LabelingFlow : public Flow {
    Q_OBJECT
public:
    using OptionalText = std::optional<QString>;
    using TextSet = QSet<QString>;
    using Previews = QMap<QString, QList<PreviewRow>>;

    explicit LabelingFlow(Model& model);
    ~LabelingFlow() override;

    // ---- The label plan and its choice screen ----
    DOVANE_PROPERTY(LabelPlan, plan, setPlan, {})
    DOVANE_PROPERTY(QString, readyAcc, setReadyAcc, {})
    DOVANE_PROPERTY(bool, hideLabeled, setHideLabeled, false)
    DOVANE_PROPERTY(TextSet, collapsedNodes, setCollapsedNodes, {})
    DOVANE_PROPERTY(OptionalText, menuFor, setMenuFor, std::nullopt)
    DOVANE_PROPERTY(bool, addingLabel, setAddingLabel, false)
    DOVANE_PROPERTY(QString, draftLabel, setDraftLabel, {})
    DOVANE_PROPERTY(OptionalText, drawerFor, setDrawerFor, std::nullopt)
    DOVANE_PROPERTY(OptionalText, expandedNode, setExpandedNode, std::nullopt)
    DOVANE_PROPERTY(OptionalText, proSelected, setProSelected, std::nullopt)
    DOVANE_PROPERTY(ProTab, proTab, setProTab, ProTab::preview)
    DOVANE_PROPERTY(QString, proQuery, setProQuery, {})
    DOVANE_PROPERTY(bool, confirmingApply, setConfirmingApply, false)
    // The derived values of the plan, each kept until an input changes, published to the
    // screens as properties and list models.
    Q_PROPERTY(ChoiceCache* choice READ choice CONSTANT)

public:
    ChoiceCache* choice() const { return choice_; }
    void buildPlan(const QList<QStringList>& parsed, const QList<ConfigRow>& cfg);
    QStringList readyAccounts() const;          // the plan's accounts, in order of appearance
    bool inReadyScope(const LNode& node) const; // readyAcc empty, or the folder's account
    QList<LNode> readyRows(const QString& acc) const;
    int labeledFolderCount() const;
    int readyFolderCount() const;
    qint64 readyMessageTotal() const;
    int accFolderCount(const QString& acc) const;
    qint64 accMessageTotal(const QString& acc) const;
    int foldersToLabel() const;
    QString labelCountText() const;
    std::optional<LNode> proNode() const;
    QList<LNode> proMatches() const; // at most 200
    Q_INVOKABLE void toggleAccount(const QString& acc);
    Q_INVOKABLE void toggleCollapse(const QString& id);
    Q_INVOKABLE void openMenu(const QString& id);
    Q_INVOKABLE void closeMenu();
    Q_INVOKABLE void pickLabel(const QString& id, const QString& label);
    Q_INVOKABLE void commitDraft(const QString& id);
    Q_INVOKABLE void toggleDrawer(const QString& id);
    Q_INVOKABLE void rowTap(const QString& id);
    Q_INVOKABLE void proGo(const QString& id);
    Q_INVOKABLE void askApplyLabels();
    // Marks a folder for labeling by year, or unmarks it; a folder that may not be labeled by
    // year stays as it is.
    Q_INVOKABLE void toggleYears(const QString& id);

    // ---- Folder previews ----
    DOVANE_PROPERTY(Previews, previews, setPreviews, {})
    DOVANE_PROPERTY(TextSet, previewLoading, setPreviewLoading, {})
    DOVANE_PROPERTY(TextSet, previewFailed, setPreviewFailed, {})

public:
    Q_INVOKABLE void loadPreview(const QString& id); // a folder of the plan

    // ---- Trial runs ----
    DOVANE_PROPERTY(bool, simulating, setSimulating, false)
    DOVANE_PROPERTY(std::optional<SimResult>, simResult, setSimResult, std::nullopt)

public:
    Q_INVOKABLE void startSimulation();
    // Forgets the last dry run's result.
    Q_INVOKABLE void dismissSimResult();
    Q_INVOKABLE void startAutomationSimulation(bool preview = false);
    QString simLineText(const TrialAnswers::SimFolder& folder) const;

    // ---- Applying labels, and the outcome of the last labeling run ----
    DOVANE_PROPERTY(QStringList, results, setResults, {})
    DOVANE_PROPERTY(QList<ApplyResult>, resultRows, setResultRows, {})
    DOVANE_PROPERTY(QStringList, resultAccounts, setResultAccounts, {})
    DOVANE_PROPERTY(int, labelled, setLabelled, 0)
    DOVANE_PROPERTY(int, errorCount, setErrorCount, 0)

public:
    Q_INVOKABLE void applyLabels();
    void runApplyEngine(); // the labeling run of the written configuration
    void readApplyAnswer(const QString& answer);
    // A stopped labeling run: noted, then recovered when it left its journal behind.
    void afterCancel();

private:
    // The unexpected-reply text for an answer with no "OK" line and no result line: an engine
    // that died without a word must not read as a run that labeled nothing.
    std::optional<QString> silentFailure(const QString& answer, bool anyResultLine);
    void readNextPreview(); // the first folder waiting for its preview, if none is being read

    QStringList previewQueue_;    // folders waiting for the engine to read their preview
    bool previewReading_ = false; // a preview's engine run is under way

    ChoiceCache* choice_;
};
