// Runs the QML tests of the history tab (qml_history/) on a real model over a support folder
// holding a prepared history: two exports, one whose folder exists and one whose folder is
// gone. The save panel and the file manager are doubles the probe reads.
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "model/Model.h"
#include "platform/HomeFolderDouble.h"
#include "platform/SavePanelDouble.h"
#include "platform/WorkspaceDouble.h"
#include "tests/support/TestHome.h"
#include "ui/ModelSingleton.h"

#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>
#include <memory>

namespace {

QString keptFolder() {
    return testing_support::baseDir() + "/Exports/Kept/";
}

void writeHistory() {
    QDir().mkpath(keptFolder());
    const QString gone = testing_support::baseDir() + "/Exports/Gone/";
    testing_support::writeFile(Paths::history(), ("2026-03-01 09:00\tscan\t12\t\n"
                                                  "2026-03-01 09:05\tapply\t30\t\t\tPe acest Mac\n"
                                                  "2026-03-02 10:00\texport\t9\tDocuments\t" +
                                                  keptFolder() +
                                                  "\tWork, Pe acest Mac\n"
                                                  "2026-03-03 12:00\texportBad\t4\tDocuments\t" +
                                                  gone +
                                                  "\tHome\n"
                                                  "2026-03-03 12:30\twarn\tgap\t9\n"
                                                  "2026-03-04 08:00\tcleanup\t20\t2\t\tWork\n")
                                                     .toUtf8());
}

} // namespace

// What the QML tests set up and check beyond what screens may do.
class HistoryProbe : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString keptFolder READ kept CONSTANT)
public:
    HistoryProbe(Model& model, platform::SavePanelDouble& panel,
                 platform::WorkspaceDouble& workspace)
        : model_(model), panel_(panel), workspace_(workspace) {}

    QString kept() const { return keptFolder(); }
    Q_INVOKABLE void setMode(const QString& raw) { model_.setMode(*appModeFromRaw(raw)); }
    Q_INVOKABLE void goTab(const QString& raw) { model_.goTab(*navTabFromRaw(raw)); }
    // The save panel's next answer: a file in the test's folder, or a cancel.
    Q_INVOKABLE QString answerPanelWith(const QString& name) {
        panel_.answer =
            name.isEmpty() ? std::nullopt : std::optional(testing_support::baseDir() + u'/' + name);
        return panel_.answer.value_or(QString());
    }
    Q_INVOKABLE int panelRequests() const { return int(panel_.requests.size()); }
    Q_INVOKABLE QString fileText(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    Q_INVOKABLE QStringList openedFolders() const { return workspace_.opened; }
    // The history as it was, or none at all; read again at once.
    Q_INVOKABLE void restoreHistory() {
        writeHistory();
        model_.health()->refreshStatus();
    }
    // A labeling appended to the history as the program appends, then read again.
    Q_INVOKABLE void appendLabeling(const QString& count) {
        History::append(QStringLiteral("apply"), count);
        model_.health()->refreshStatus();
    }
    Q_INVOKABLE void removeHistory() {
        QFile::remove(Paths::history());
        model_.health()->refreshStatus();
    }

private:
    Model& model_;
    platform::SavePanelDouble& panel_;
    platform::WorkspaceDouble& workspace_;
};

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() { testing_support::initProcess(); }
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral("qrc:/"));
        home_ = std::make_unique<platform::HomeFolderDouble>(testing_support::baseDir());
        writeHistory();
        model_ = std::make_unique<Model>();
        probe_ = std::make_unique<HistoryProbe>(*model_, panel_, workspace_);
        Ui::provideModel(*engine, *model_);
        engine->rootContext()->setContextProperty(QStringLiteral("probe"), probe_.get());
    }
    void cleanupTestCase() {
        probe_.reset();
        model_.reset();
    }

private:
    std::unique_ptr<platform::HomeFolderDouble> home_;
    platform::SavePanelDouble panel_;
    platform::WorkspaceDouble workspace_;
    std::unique_ptr<Model> model_;
    std::unique_ptr<HistoryProbe> probe_;
};

QUICK_TEST_MAIN_WITH_SETUP(dovane_ui_history, Setup)

#include "history_quick_tests.moc"
