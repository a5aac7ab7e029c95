#pragma once
// The free-space controller over real export folders in the test's home, registered as exports
// the user added, with a mail client held in memory standing in for the engine and its running
// state set by the test. The controller's timers run at a few milliseconds.
#include "export/AddedExports.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "freespace/CleanupModel.h"
#include "platform/OffMain.h"
#include "platform/RunningAppsDouble.h"
#include "tests/freespace/FakeMailClient.h"
#include "tests/freespace/PlanExport.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestHome.h"

#include <QFile>
#include <QTest>

#include <condition_variable>
#include <memory>
#include <mutex>

// The mail client that every gateway of the controller reaches, one job at a time or not.
// Records each existence question with the number of the gateway that asked it (1 for the
// first gateway made); a gate can hold one gateway's first question until the test opens it.
struct SharedMailClient {
    std::mutex lock;
    FakeMailClient client;
    QList<std::pair<int, QStringList>> asked;
    int made = 0;

    std::condition_variable gateChanged;
    int heldGateway = 0; // 0: none held
    bool reachedGate = false;

    void add(const Cleanup::Meta& meta) {
        const std::lock_guard held(lock);
        client.add(meta, PlanExport::content(meta));
    }
    void remove(const QString& id) {
        const std::lock_guard held(lock);
        client.messages.remove(id);
    }
    QList<std::pair<int, QStringList>> questions() {
        const std::lock_guard held(lock);
        return asked;
    }
    int questionsOf(int gateway) {
        int n = 0;
        for (const auto& [number, ids] : questions())
            n += number == gateway ? 1 : 0;
        return n;
    }
    void hold(int gateway) {
        const std::lock_guard held(lock);
        heldGateway = gateway;
    }
    bool reached() {
        const std::lock_guard held(lock);
        return reachedGate;
    }
    void open() {
        {
            const std::lock_guard held(lock);
            heldGateway = 0;
        }
        gateChanged.notify_all();
    }
};

class GatewayDouble final : public Cleanup::OutlookGateway {
public:
    GatewayDouble(std::shared_ptr<SharedMailClient> shared, int number)
        : shared_(std::move(shared)), number_(number) {}

    bool exists(const QString& id) override {
        const std::lock_guard held(shared_->lock);
        return shared_->client.exists(id);
    }
    bool identityMatches(const Cleanup::Meta& meta) override {
        const std::lock_guard held(shared_->lock);
        return shared_->client.identityMatches(meta);
    }
    void deleteMessage(const QString& id) override {
        const std::lock_guard held(shared_->lock);
        shared_->client.deleteMessage(id);
    }
    QHash<QString, Cleanup::ContentCheck>
    contentCheck(const QList<Cleanup::ContentItem>& items) override {
        const std::lock_guard held(shared_->lock);
        return shared_->client.contentCheck(items);
    }
    std::optional<QSet<QString>> existsBatch(const QStringList& ids) override {
        std::unique_lock held(shared_->lock);
        if (shared_->heldGateway == number_) {
            shared_->reachedGate = true;
            shared_->gateChanged.wait(held, [&] { return shared_->heldGateway != number_; });
        }
        shared_->asked.append({number_, ids});
        return shared_->client.existsBatch(ids);
    }
    std::optional<QHash<QString, Cleanup::Whereabouts>>
    whereRemoved(const QList<Cleanup::Meta>& metas) override {
        const std::lock_guard held(shared_->lock);
        return shared_->client.whereRemoved(metas);
    }

private:
    std::shared_ptr<SharedMailClient> shared_;
    int number_;
};

class ControllerTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        ASSERT_TRUE(State::set("cleanupOn", "1"));
        model = std::make_unique<CleanupModel>();
        model->setTimings({5, 5, 5});
        model->setOutlookGateways(gateways());
        apps.launch(platform::mailClientId);
    }
    void TearDown() override {
        // Nothing of the controller may still run when the next test empties the home.
        mail->open();
        EXPECT_TRUE(platform::waitForWorkers(std::chrono::seconds(60)));
        QCoreApplication::processEvents();
        if (model) EXPECT_TRUE(idle());
        model.reset();
    }

    // The controller's gateways, each reaching the test's mail client.
    CleanupModel::OutlookGateways gateways() const {
        return [mail = mail] {
            const std::lock_guard held(mail->lock);
            return std::make_shared<GatewayDouble>(mail, ++mail->made);
        };
    }

    static QString exportRoot(const QString& name) {
        return testing_support::baseDir() + "/Dovane-Export_2026-01-01_1000_" + name + "/";
    }

    // An export of `count` read, old messages with the ids from `firstId` on, each also in the
    // mail client, known to the program as an export the user added. Its metadata, in order.
    QList<Cleanup::Meta> makeExport(const QString& name, int firstId, int count,
                                    const std::function<void(Cleanup::Meta&)>& shape = {}) {
        PlanExport made(exportRoot(name));
        QList<Cleanup::Meta> metas;
        for (int i = 0; i < count; ++i) {
            Cleanup::Meta m = PlanExport::meta(QString::number(firstId + i));
            if (shape) shape(m);
            made.add(m);
            mail->add(m);
            metas.append(m);
        }
        made.write();
        EXPECT_EQ(AddedExports::add(made.root(), {}).kind, AddedExports::Result::Kind::added);
        return metas;
    }

    bool idle() const {
        return !model->summaryBusy() && !model->busy() && !model->presencePct() &&
               !model->sizeBusy();
    }
    static bool waitFor(const std::function<bool()>& condition) {
        return QTest::qWaitFor(condition, 60000);
    }
    // check 1 and whatever follows it, to the end.
    bool settle() {
        return waitFor([&] { return idle() && (model->summary() || model->waitingOutlook()); });
    }

    // The application log's lines that hold `text`.
    static QStringList logLines(const QString& text) {
        QStringList found;
        const QString all = QString::fromUtf8(testing_support::readFile(Paths::appLog()));
        for (const QString& line : all.split(u'\n'))
            if (line.contains(text)) found.append(line);
        return found;
    }
    static int eligible(const std::optional<Cleanup::Plan>& plan) {
        return plan ? int(plan->eligible.size()) : -1;
    }

    FakeClock clock{QDateTime::currentDateTime()};
    platform::RunningAppsDouble apps;
    std::shared_ptr<SharedMailClient> mail = std::make_shared<SharedMailClient>();
    std::unique_ptr<CleanupModel> model;
    const CleanupModel::AccountMap work{{"Work", "imap"}};
};
