// The export journey as a user clicks through it in the main window, on the real model and the
// real stand-in engine: the export tab, a new export, one folder and one year, a folder of the
// user's as the destination, the start, and the done screen; then the export folder itself.
#include "platform/HomeFolderDouble.h"
#include "platform/MountedVolumesDouble.h"
#include "platform/OpenPanelDouble.h"
#include "tests/model/ExportRunFixture.h"
#include "tests/ui/WindowFinder.h"
#include "ui/MainWindow.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QQmlApplicationEngine>

namespace {

namespace wf = window_finder;

QByteArray sha256(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

// The digests of the files below `folder` whose names end in `suffix`, sorted.
QByteArrayList digestsBelow(const QString& folder, const QString& suffix) {
    QByteArrayList out;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(suffix)) out.append(sha256(path));
    }
    std::sort(out.begin(), out.end());
    return out;
}

class ExportJourney : public ExportRun {
protected:
    void SetUp() override {
        ExportRun::SetUp();
        chosen_ = testing_support::baseDir() + "/Chosen";
        QDir().mkpath(chosen_);
        volumes.mount(chosen_, {kPlenty, QStringLiteral("ext4")});
        panel_.answer = chosen_;
    }

    QQuickItem* content() const { return window_->contentItem(); }
    QQuickItem* item(const QString& name) const { return wf::first(content(), name); }
    // The button (not a label inside it) that shows `text`.
    QQuickItem* button(const QString& text) const {
        for (QQuickItem* i : wf::showing(content(), text))
            if (i->inherits("QQuickAbstractButton")) return i;
        return nullptr;
    }
    void click(QQuickItem* target) {
        ASSERT_NE(target, nullptr);
        wf::click(*window_, target);
        wf::settle(*window_);
    }
    bool reach(const std::function<bool()>& done) {
        return QTest::qWaitFor([&] { return done(); }, 30000);
    }
    // Opens a year picker and chooses `year` in its list.
    void pickYear(const QString& picker, const QString& year) {
        click(item(picker));
        QQuickItem* entry = nullptr;
        ASSERT_TRUE(reach([&] { return (entry = item("year-" + year)); }));
        click(entry);
    }

    QString chosen_;
    platform::OpenPanelDouble panel_;
    platform::HomeFolderDouble home_{testing_support::baseDir() + "/home"};
    platform::MountedVolumesDouble mounts_{{}};
    QQuickWindow* window_ = nullptr;
};

TEST_F(ExportJourney, OneFolderAndOneYearEndVerifiedWithEveryMessageByteForByte) {
    Model model;
    QQmlApplicationEngine engine;
    QStringList warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
        for (const auto& e : list)
            warnings << e.toString();
    });
    ASSERT_TRUE(Ui::loadMainWindow(engine, model, 720));
    window_ = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
    wf::settle(*window_);

    click(item("tab-export"));
    click(button(model.t("exp.choose")));
    // Nothing was scanned yet: the scan comes first, then the choice with its year counts.
    ASSERT_TRUE(reach([&] { return model.step() == Step::exportPick; }))
        << model.errorText().value_or("").toStdString();
    ASSERT_TRUE(reach([&] { return !model.exportRun()->yearsReading(); }));
    wf::settle(*window_);
    ASSERT_NE(item("ExportView"), nullptr);

    click(item("none"));
    QQuickItem* inbox = nullptr;
    for (QQuickItem* row : wf::named(content(), "folderRow"))
        if (wf::first(row, "folderTitle")->property("text").toString() == "Inbox") inbox = row;
    ASSERT_NE(inbox, nullptr);
    click(wf::first(inbox, "check"));
    pickYear("fromYear", "2024");
    pickYear("toYear", "2024");
    EXPECT_EQ(model.exportRun()->exportFrom(), 2024);
    EXPECT_EQ(model.exportRun()->exportTo(), 2024);
    EXPECT_EQ(item("start")->property("text").toString(), "Export 2 messages");

    click(item("start"));
    ASSERT_TRUE(reach([&] { return model.step() == Step::exportWhere; }))
        << model.errorText().value_or("").toStdString();
    wf::settle(*window_);
    click(item("otherRow"));
    ASSERT_EQ(panel_.requests.size(), 1);
    ASSERT_TRUE(model.exportRun()->selectedDest());
    EXPECT_EQ(model.exportRun()->selectedDest()->path, chosen_);
    EXPECT_TRUE(item("pathPreview")->property("text").toString().endsWith("/Dovane-Export_…"));

    click(item("start"));
    ASSERT_TRUE(reach([&] { return model.step() == Step::exportDone; }))
        << model.errorText().value_or("").toStdString();
    wf::settle(*window_);
    EXPECT_EQ(item("verdict")->property("text").toString(), "Export finished");
    EXPECT_EQ(item("count")->property("text").toString(), "2 messages · ✓ Verified twice");

    const QString folder = model.exportRun()->exportResult().dest;
    ASSERT_TRUE(folder.startsWith(chosen_ + "/Dovane-Export_")) << folder.toStdString();
    EXPECT_TRUE(QFileInfo(folder + "/MANIFEST.csv").isFile());
    // One .eml per message of 2024 in the Inbox, each the Maildir file byte for byte.
    QByteArrayList expected{sha256(fx::root() + "/work/cur/2.M2.h:2,"),
                            sha256(fx::root() + "/work/cur/3.M3.h:2,")};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(digestsBelow(folder, ".eml"), expected);

    click(button(model.t("nav.done")));
    EXPECT_EQ(model.step(), Step::home);
    window_->close();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

} // namespace
