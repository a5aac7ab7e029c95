// Runs the QML tests of the scan result against the screens' module with a real model whose
// engine is the real stand-in over a two-account mailbox in a temporary support folder.
#include "foundation/Config.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "model/Model.h"
#include "tests/standin/MailboxFixture.h"
#include "tests/support/TestHome.h"
#include "tests/ui/ProbeHost.h"
#include "ui/root/RootState.h"

#include <QtQuickTest>
#include <memory>

namespace fx = mailbox_fixture;

// What the QML tests set up and read back beyond what screens may do: the mailbox, a scan run
// as the user would start it, faults of the stand-in, and the files the runs leave.
class LabelingProbe : public QObject {
    Q_OBJECT
public:
    explicit LabelingProbe(Model& model) : model_(model) {
        // The account choice takes the preselected accounts, as a click on Scan would.
        connect(&model_, qOverload<>(&Model::stepChanged), this, [this] {
            if (model_.step() == Step::pickAccounts)
                QMetaObject::invokeMethod(model_.scan(), &ScanFlow::confirmPick,
                                          Qt::QueuedConnection);
        });
    }

    // The screen of the current step, by name.
    Q_INVOKABLE QString screen() const {
        return RootState::screenFor(model_.step(), model_.restoring());
    }
    Q_INVOKABLE void scan() { model_.scan()->startScan(); }
    Q_INVOKABLE void setMode(const QString& raw) { model_.setMode(*appModeFromRaw(raw)); }
    Q_INVOKABLE void goHome() { model_.setStep(Step::home); }
    // The plan's folder of that name and account.
    Q_INVOKABLE QString idOf(const QString& name, const QString& acc) const {
        for (const LNode& n : model_.labeling()->plan().nodes)
            if (n.name == name && n.acc == acc) return n.id;
        return {};
    }
    // The rows of config.tsv as "kind|acc|fid|value".
    Q_INVOKABLE QStringList configRows() const {
        QStringList out;
        for (const ConfigRow& row : Config::read())
            out << QStringList{row.kind, row.acc, row.fid, row.value}.join(u'|');
        return out;
    }
    // The stand-in's faults, one "mode TAB fault TAB value" a line ("" for none).
    Q_INVOKABLE void setFaults(const QString& lines) {
        testing_support::writeFile(fx::root() + QStringLiteral("/standin-faults.tsv"),
                                   lines.toUtf8());
    }
    Q_INVOKABLE void writeRuns(const QString& text) {
        testing_support::writeFile(Paths::runs(), text.toUtf8());
    }
    Q_INVOKABLE QString stored(const QString& key) const;

private:
    Model& model_;
};

QString LabelingProbe::stored(const QString& key) const {
    return State::get(key);
}

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() {
        testing_support::initProcess();
        qputenv("DOVANE_MAILBOX", fx::root().toUtf8());
        qputenv("DOVANE_NOTIFY_LOG", (testing_support::baseDir() + "/notify.log").toUtf8());
        fx::labelingAccounts();
        const QDateTime spring = fx::kSpring;
        fx::message("work", "", "1.W1.h:2,S", spring);
        fx::message("work", "", "2.W2.h:2,S", spring.addYears(-1));
        fx::message("work", ".Projects", "3.W3.h:2,", spring);
        fx::message("work", ".Projects.Renovation", "4.W4.h:2,", spring);
        fx::message("work", ".Projects.Renovation.Quotes", "5.W5.h:2,", spring);
        fx::message("local", "", "6.L1.h:2,S", spring);
        fx::message("local", ".Family", "7.L2.h:2,S", spring);
        fx::message("local", ".Family", "8.L3.h:2,S", spring);
        // Family carries its label already.
        ConfigRow family;
        family.kind = QStringLiteral("D");
        family.fid = fx::folderIds().value(QStringLiteral("local/Family"));
        family.acc = QStringLiteral("Pe acest Mac");
        family.label = family.value = QStringLiteral("Family");
        Config::write({family});
    }
    void qmlEngineAvailable(QQmlEngine* engine) { host_.serve(*engine); }
    void cleanupTestCase() { host_.drop(); }

private:
    ProbeHost host_{[](Model& m) { return std::make_unique<LabelingProbe>(m); }};
};

QUICK_TEST_MAIN_WITH_SETUP(dovane_labeling, Setup)

#include "labeling_quick_tests.moc"
