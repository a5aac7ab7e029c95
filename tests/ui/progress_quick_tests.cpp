// Runs the QML tests of the progress and account screens (qml_progress/) on a real model whose
// engine is the real stand-in over a mailbox of three accounts; its scans run slowly enough to
// be stopped. Every TestCase fails on any warning.
#include "foundation/History.h"
#include "foundation/State.h"
#include "model/Model.h"
#include "platform/AccessibilityDouble.h"
#include "platform/HomeFolderDouble.h"
#include "platform/NotificationsDouble.h"
#include "platform/OffMain.h"
#include "platform/ServiceManagerDouble.h"
#include "tests/standin/MailboxFixture.h"
#include "tests/support/TestHome.h"
#include "ui/ModelSingleton.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include <memory>

// What the tests set on the model beyond what the screens may do, and what they read back.
class ProgressProbe : public QObject {
    Q_OBJECT
public:
    explicit ProgressProbe(Model& model) : model_(model) {}
    // Steps by their position in the enumeration.
    Q_INVOKABLE void setStep(int step) { model_.setStep(Step(step)); }
    // A number, or null / undefined for no fraction.
    Q_INVOKABLE void setProgress(const QVariant& fraction) {
        model_.setProgress(fraction.isValid() && !fraction.isNull()
                               ? std::optional(fraction.toDouble())
                               : std::nullopt);
    }
    Q_INVOKABLE void setProgressLabel(const QString& label) { model_.setProgressLabel(label); }
    Q_INVOKABLE void setErrorText(const QString& text) {
        model_.setErrorText(text.isEmpty() ? std::nullopt : std::optional(text));
    }
    Q_INVOKABLE void setPickSelected(const QStringList& names) {
        model_.scan()->setPickSelected(ScanFlow::TextSet(names.begin(), names.end()));
    }
    Q_INVOKABLE QStringList pickSelected() const {
        QStringList names = model_.scan()->pickSelected().values();
        names.sort();
        return names;
    }
    Q_INVOKABLE QString storedChoice() const { return State::get(QStringLiteral("scanAccounts")); }
    // Each history line as its type, "|" and its first value, oldest first.
    Q_INVOKABLE QStringList history() const {
        QStringList out;
        for (const HistoryEvent& e : History::read())
            out << e.type + u'|' + e.a;
        return out;
    }

private:
    Model& model_;
};

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() {
        testing_support::initProcess();
        testing_support::clearBase();
        qputenv("DOVANE_NOTIFY_LOG",
                QFile::encodeName(testing_support::baseDir() + QStringLiteral("/notify.log")));
        qputenv("DOVANE_MAILBOX", QFile::encodeName(mailbox_fixture::root()));
        // Scans take a tenth of a second a message: long enough to be stopped midway.
        qputenv("DOVANE_FAULTS", "scan\tstep-delay\t100");
        mailbox_fixture::account(QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("imap"));
        mailbox_fixture::account(QStringLiteral("local"), QStringLiteral("Pe acest Mac"),
                                 QStringLiteral("local"));
        mailbox_fixture::account(QStringLiteral("c"), QStringLiteral("C"),
                                 QStringLiteral("exchange"));
        for (const QString dir : {"a", "local", "c"})
            for (int i = 0; i < 40; ++i)
                mailbox_fixture::message(dir, {}, QStringLiteral("%1.eml").arg(i),
                                         mailbox_fixture::kSpring.addDays(i));
        home_ = std::make_unique<platform::HomeFolderDouble>(testing_support::baseDir() +
                                                             QStringLiteral("/realhome"));
        services_ = std::make_unique<platform::ServiceManagerDouble>();
        desktop_ = std::make_unique<platform::NotificationsDouble>();
        accessibility_ = std::make_unique<platform::AccessibilityDouble>();
    }
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral("qrc:/"));
        probe_.reset();
        model_ = std::make_unique<Model>();
        probe_ = std::make_unique<ProgressProbe>(*model_);
        Ui::provideModel(*engine, *model_);
        engine->rootContext()->setContextProperty(QStringLiteral("probe"), probe_.get());
    }
    void cleanupTestCase() {
        model_.reset();
        probe_.reset();
        // Checks still running off the main thread would reach the doubles after they are gone.
        platform::waitForWorkers(std::chrono::seconds(10));
    }

private:
    std::unique_ptr<platform::HomeFolderDouble> home_;
    std::unique_ptr<platform::ServiceManagerDouble> services_;
    std::unique_ptr<platform::NotificationsDouble> desktop_;
    std::unique_ptr<platform::AccessibilityDouble> accessibility_;
    std::unique_ptr<Model> model_;
    std::unique_ptr<ProgressProbe> probe_;
};

QUICK_TEST_MAIN_WITH_SETUP(dovane_progress, Setup)

#include "progress_quick_tests.moc"
