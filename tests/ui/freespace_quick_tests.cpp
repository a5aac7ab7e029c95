// Runs the QML tests of the free-space tab against the screens' module with a real model whose
// engine is the real stand-in over the demo mailbox, generated small in a temporary support
// folder, with one finished export of its IMAP account's Inbox made by the real export run.
#include "foundation/Paths.h"
#include "model/Model.h"
#include "platform/AlertsDouble.h"
#include "platform/VolumeFactsDouble.h"
#include "standin/Mailbox.h"
#include "tests/support/TestHome.h"
#include "tests/ui/ProbeHost.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QtQuickTest>
#include <memory>

namespace {

QString mailbox() {
    return testing_support::baseDir() + QStringLiteral("/demo-mailbox");
}

} // namespace

// What the QML tests set up and read back beyond what screens may do: the export the flow works
// on, the tab, the answers of the alerts, and the consent log.
class FreeSpaceProbe : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool exported READ exported NOTIFY exportedChanged)
public:
    explicit FreeSpaceProbe(Model& model) : model_(model) {
        volumes_.mount(Paths::staging(), {kPlenty, QStringLiteral("ext4")});
    }

    bool exported() const { return exported_; }

    // Exports the folder `folder` of the account in `accountDir` through the real export run
    // into a folder of the base folder; `exported` turns true when the export was verified.
    Q_INVOKABLE void exportFolder(const QString& accountDir, const QString& folder) {
        Mailbox box(mailbox());
        box.save();
        QList<ExportItem> items;
        for (const Mailbox::Folder& f : box.folders()) {
            const Mailbox::Account& account = box.accounts()[f.account];
            ExportItem item;
            item.id = QStringLiteral("XF") + f.id;
            item.acc = account.name;
            item.fid = f.id;
            item.kind = QStringLiteral("recv");
            item.rel = account.name + u'/' + f.pathText();
            item.count = int(box.messagesIn(f.id).size());
            item.selected = account.dir == accountDir && f.pathText() == folder;
            items.append(item);
        }
        Dest dest;
        dest.id = QStringLiteral("custom");
        dest.title = QStringLiteral("Exports");
        dest.path = testing_support::baseDir() + QStringLiteral("/Exports/");
        QDir().mkpath(dest.path);
        volumes_.mount(dest.path, {kPlenty, QStringLiteral("ext4")});
        ExportRunFlow& run = *model_.exportRun();
        run.setExportItems(items);
        // Started once the destination's free space is known, as the user can: the place is
        // chosen and its space read again until the export is under way, as a start refused
        // while the model settles leaves nothing to wait for.
        auto* attempt = new QTimer(this);
        attempt->setInterval(300);
        connect(attempt, &QTimer::timeout, this, [&run, dest] {
            if (run.destSpaceKnown()) return run.runExport();
            run.setCustomDest(dest);
            run.setDests({dest});
            run.setDestId(dest.id);
            run.readDestSpace();
        });
        connect(&model_, qOverload<>(&Model::stepChanged), this, [this, attempt] {
            if (model_.step() == Step::exporting) attempt->stop();
            if (model_.step() != Step::exportDone) return;
            attempt->stop();
            exported_ = model_.exportRun()->exportResult().ok;
            model_.setStep(Step::home);
            emit exportedChanged();
        });
        attempt->start();
    }
    Q_INVOKABLE void goTab(const QString& tab) { model_.setTab(*navTabFromRaw(tab)); }
    // The next alerts are answered with these buttons, in order (0 is Cancel).
    Q_INVOKABLE void answerAlerts(const QList<int>& buttons) {
        for (int b : buttons)
            alerts_.script.push_back({b, {}});
    }
    Q_INVOKABLE QStringList alertTitles() const {
        QStringList out;
        for (const platform::Alert& a : alerts_.shown)
            out << a.title;
        return out;
    }
    // The texts of the consent log's lines.
    Q_INVOKABLE QStringList consents() const {
        QFile file(CleanupModel::consentLog());
        QStringList out;
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray& line : file.readAll().split('\n'))
                if (!line.isEmpty()) out << QString::fromUtf8(line).section(u'\t', 2);
        return out;
    }

signals:
    void exportedChanged();

private:
    static constexpr qint64 kPlenty = 50'000'000'000;

    Model& model_;
    platform::VolumeFactsDouble volumes_;
    platform::AlertsDouble alerts_;
    bool exported_ = false;
};

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() {
        testing_support::initProcess();
        QProcess generator;
        generator.start(QStringLiteral("python3"),
                        {testing_support::sourceDir() + "/tools/demo/make_demo_mailbox.py",
                         mailbox(), QStringLiteral("--messages"), QStringLiteral("300")});
        if (!generator.waitForFinished(120000) || generator.exitCode() != 0)
            qFatal("the demo mailbox could not be made: %s",
                   generator.readAllStandardError().constData());
        qputenv("DOVANE_MAILBOX", mailbox().toUtf8());
        qputenv("DOVANE_NOTIFY_LOG", (testing_support::baseDir() + "/notify.log").toUtf8());
        Paths::ensure();
        Paths::ensureStaging();
    }
    void qmlEngineAvailable(QQmlEngine* engine) { host_.serve(*engine); }
    void cleanupTestCase() { host_.drop(); }

private:
    ProbeHost host_{[](Model& m) { return std::make_unique<FreeSpaceProbe>(m); }};
};

QUICK_TEST_MAIN_WITH_SETUP(dovane_freespace, Setup)

#include "freespace_quick_tests.moc"
