#pragma once
#include "foundation/Config.h"
#include "foundation/ScanItems.h"
#include "model/Flow.h"
#include "model/NavTypes.h"
#include "model/Observable.h"

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QStringList>

// The scan: reading the accounts, the account choice, the scan run and the folder lists it
// leaves, which the labeling choice and the export choice start from.
class ScanFlow : public Flow {
    Q_OBJECT
public:
    using TextSet = QSet<QString>;
    using TextMap = QMap<QString, QString>;

    explicit ScanFlow(Model& model);
    ~ScanFlow() override;

    // ---- Account choice ----
    DOVANE_PROPERTY(QStringList, pickNames, setPickNames, {})
    DOVANE_PROPERTY(TextSet, pickSelected, setPickSelected, {})

    // ---- The folder lists of the last scan ----
    DOVANE_PROPERTY(QList<SentItem>, sentItems, setSentItems, {})
    DOVANE_PROPERTY(QList<FolderItem>, folderItems, setFolderItems, {})
    DOVANE_PROPERTY(QList<UndatedSent>, undatedSent, setUndatedSent, {})
    DOVANE_PROPERTY(TextMap, accountTypes, setAccountTypes, {})
    DOVANE_PROPERTY(QString, activeAcc, setActiveAcc, {})
    // The accounts of sentItems, then of folderItems, each once.
    Q_PROPERTY(QStringList accounts READ accounts NOTIFY accountsChanged)

public:
    // Reads the accounts, lets the user choose when there are two or more, scans them and
    // shows `then` after a successful scan.
    Q_INVOKABLE void startScan(Step then = Step::ready);
    Q_INVOKABLE void confirmPick();
    void loadScan();
    QStringList accounts() const;

    // The role rank of a config row's folder, from scan.tsv looked at no more than once a
    // second; 2 for a sent-folder row, 9 when unknown. Main thread only.
    static int roleRank(const ConfigRow& row);
    static QDateTime roleStamp(); // the scan file's date the ranks come from

signals:
    void accountsChanged();

private:
    void readAccounts();
    void runScanEngine();

    Step afterScan_ = Step::ready; // the step shown when a scan ends
};
