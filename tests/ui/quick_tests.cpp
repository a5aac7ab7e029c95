// Runs the QML tests against the screens' module, compiled into this program, with a real model
// on a temporary support folder as the singleton `Model`.
#include "foundation/State.h"
#include "model/Model.h"
#include "tests/support/TestHome.h"
#include "tests/ui/ProbeHost.h"

#include <QtQuickTest>
#include <memory>

// What the QML tests set up and check on the model beyond what screens may do.
class ModelProbe : public QObject {
    Q_OBJECT
public:
    explicit ModelProbe(Model& model) : model_(model) {}
    Q_INVOKABLE void setMode(const QString& raw) { model_.setMode(*appModeFromRaw(raw)); }
    Q_INVOKABLE QString storedMode() const { return State::get(QStringLiteral("mode")); }
    Q_INVOKABLE void setRestoring(bool on) { model_.setRestoring(on); }
    Q_INVOKABLE void goTab(const QString& raw) { model_.goTab(*navTabFromRaw(raw)); }
    // The shell's screens: steps and home pages by their position in their enumerations.
    Q_INVOKABLE void setStep(int step) { model_.setStep(Step(step)); }
    Q_INVOKABLE void setHomePage(int page) { model_.setHomePage(HomePage(page)); }

private:
    Model& model_;
};

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() { testing_support::initProcess(); }
    void qmlEngineAvailable(QQmlEngine* engine) { host_.serve(*engine); }
    void cleanupTestCase() { host_.drop(); }

private:
    ProbeHost host_{[](Model& m) { return std::make_unique<ModelProbe>(m); }};
};

QUICK_TEST_MAIN_WITH_SETUP(dovane_ui, Setup)

#include "quick_tests.moc"
