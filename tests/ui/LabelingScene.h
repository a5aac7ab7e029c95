#pragma once
#include "tests/model/MailboxModelFixture.h"
#include "tests/ui/ScreenScene.h"

#include <QDir>

// A labeling screen in a real window over a real model whose engine is the real stand-in on a
// small two-account mailbox; any QML warning fails the test.
class LabelingScene : public SceneOn<MailboxModelTest> {
protected:
    void SetUp() override {
        SceneOn::SetUp();
        mailbox_fixture::labelingAccounts();
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& list) {
            for (const QQmlError& e : list)
                warnings << e.toString();
        });
    }
    void TearDown() override {
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
        root.reset();
        SceneOn::TearDown();
    }

    // Every named item under `from` in the visual tree, depth first.
    QList<QQuickItem*> findAll(const QString& objectName, QQuickItem* from = nullptr) const {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<QQuickItem*> out;
        for (QQuickItem* item : itemsUnder(from ? from : root.get()))
            if (item->objectName() == objectName) out << item;
        return out;
    }
    static QString text(const QQuickItem* item) {
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }
    // Scans every account of the mailbox, ticking them all when asked to choose.
    void scanAll() {
        model->scan()->startScan();
        ASSERT_TRUE(waitFor(
            [&] { return model->step() == Step::pickAccounts || model->step() == Step::ready; }));
        if (model->step() == Step::pickAccounts) {
            model->scan()->setPickSelected(ScanFlow::TextSet(model->scan()->pickNames().begin(),
                                                             model->scan()->pickNames().end()));
            model->scan()->confirmPick();
        }
        ASSERT_TRUE(waitFor([&] { return model->step() == Step::ready; }));
    }
    // Runs the labeling of the current plan to its end.
    void applyAll() {
        model->labeling()->applyLabels();
        ASSERT_TRUE(waitFor([&] { return model->step() == Step::done; }));
    }

    QStringList warnings;
};
