// The reader pane and its message sheet in a real window, over real message files: what the
// head shows, how much room it takes, the body in the hardened web view or as text, and the
// save button of an attachment.
#include "platform/SavePanelDouble.h"
#include "tests/webview/WebScene.h"
#include "ui/freespace/ReviewReaderState.h"

#include <QQmlProperty>

namespace {

using testing_support::baseDir;
using testing_support::runEventsFor;
using testing_support::waitUntil;
using testing_support::writeFile;

// Fixture for tests that each put one message file through a plan and a reader state and then look
// at the visible items of the pane built over them.
class ReaderPaneTest : public WebScene {
protected:
    void SetUp() override {
        WebScene::SetUp();
        // Ends in a slash because read() appends the message's relative path directly.
        root = baseDir() + "/Dovane-Export_2026-03-14_0815/";
    }

    // Plans one message file holding `data`, shows the pane over it and selects it.
    QQuickItem* read(const QByteArray& data, int height = 480) {
        writeFile(root + "Inbox/m.eml", data);
        Cleanup::MultiPlan mp;
        Cleanup::Candidate c;
        c.meta.path = "Inbox/m.eml";
        // The same "7" keys rootOf below, which ties this candidate to the folder its path is
        // relative to.
        c.meta.outlookID = "7";
        c.meta.folder = "[Gmail]/Inbox";
        mp.plan.eligible = {c};
        mp.rootOf.insert("7", root);
        cleanup.reviewPlanned(mp, {}, {});

        QQmlComponent component(&engine);
        component.setData("import Dovane.Ui\nReviewReader { }", QUrl());
        pane.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{"reader", QVariant::fromValue(&reader)}})));
        // EXPECT, since ASSERT cannot be used in a function that returns a value; callers assert
        // on the pointer they get back.
        EXPECT_TRUE(pane) << component.errorString().toStdString();
        if (!pane) return nullptr;
        pane->setParentItem(window.contentItem());
        pane->setSize({640, qreal(height)});
        reader.select(cleanup, QStringLiteral("Inbox/m.eml"));
        EXPECT_TRUE(waitUntil([&] { return named("messageSheet") != nullptr; }));
        return named("messageSheet");
    }
    QQuickItem* named(const QString& name) const {
        return pane ? findIn(pane.get(), name) : nullptr;
    }
    // Depth first through the visual children of `from`, not `from` itself. A hidden match is
    // passed over, so a null result means absent or hidden.
    static QQuickItem* findIn(QQuickItem* from, const QString& name) {
        for (QQuickItem* child : from->childItems()) {
            if (child->objectName() == name && child->isVisible()) return child;
            if (QQuickItem* found = findIn(child, name)) return found;
        }
        return nullptr;
    }
    // Unlike findIn(), goes on below a match, so nested items of the same name count too.
    int countNamed(QQuickItem* from, const QString& name) const {
        int n = 0;
        for (QQuickItem* child : from->childItems())
            n += (child->objectName() == name && child->isVisible()) + countNamed(child, name);
        return n;
    }

    QString root;
    CleanupModel cleanup;
    ReviewReaderState reader;
    // Declared last, so destroyed first: the pane holds a pointer to `reader` and sits in the base
    // class's window, and both must outlive it.
    std::unique_ptr<QQuickItem> pane;
};

TEST_F(ReaderPaneTest, AnHtmlBodyShowsInTheHardenedViewWithItsRemoteImagesBlocked) {
    LoopbackListener outside;
    const QByteArray html =
        "<p>Timetable</p><img src=\"" + outside.origin().toUtf8() + "/banner.png\" alt=\"banner\">";
    QQuickItem* sheet =
        read("From: news@example.org\r\nSubject: Spring\r\nContent-Type: text/html\r\n\r\n" + html +
             "\r\n");
    ASSERT_TRUE(sheet);
    QQuickItem* body = named("htmlBody");
    ASSERT_TRUE(body);
    EXPECT_EQ(named("textBody"), nullptr);
    QObject* web = body->findChild<QObject*>("web");
    ASSERT_TRUE(waitUntil([&] { return web->property("loadProgress").toInt() == 100; }));
    // Full progress does not rule out a late request; the extra second lets a connection arrive
    // and the listener's signal be delivered.
    runEventsFor(1000);
    EXPECT_EQ(outside.connections, 0);
}

TEST_F(ReaderPaneTest, AMessageWithOnlyASubjectShowsTheSubjectAlone) {
    QQuickItem* sheet = read("Subject: Only this\r\n\r\n");
    ASSERT_TRUE(sheet);
    // An item's absence cannot be waited for, so the pane gets a moment to show anything it would
    // add.
    runEventsFor(100);
    EXPECT_EQ(named("subject")->property("text").toString(), "Only this");
    // The folder line stays: the plan knows the message's folder.
    EXPECT_EQ(countNamed(sheet, "headLine"), 1);
    EXPECT_EQ(named("attachments"), nullptr);
    EXPECT_EQ(named("truncated"), nullptr);
    EXPECT_TRUE(named("textBody"));
}

TEST_F(ReaderPaneTest, ALongHeadScrollsInsideHalfOfThePane) {
    QByteArray to;
    for (int i = 0; i < 200; ++i)
        to += "person" + QByteArray::number(i) + "@example.org, ";
    // The pane is taller than the 480 of the window; that does no harm here, as only item heights
    // are measured.
    QQuickItem* sheet = read("Subject: Many\r\nTo: " + to + "\r\n\r\nbody\r\n", 600);
    ASSERT_TRUE(sheet);
    QQuickItem* head = named("head");
    ASSERT_TRUE(waitUntil([&] { return head->height() > 400; }));
    // "head" is the full content, over 400 high, and "headArea" the part given to it: 284, under
    // half of 600.
    EXPECT_EQ(named("headArea")->height(), 284);
    EXPECT_GT(named("textBody")->height(), 200);
}

TEST_F(ReaderPaneTest, TheSaveButtonAsksWhereTheAttachmentGoes) {
    platform::SavePanelDouble panel;
    QQuickItem* sheet = read("Subject: Report\r\nContent-Type: multipart/mixed; boundary=B\r\n\r\n"
                             "--B\r\nContent-Type: text/plain\r\n\r\nsee attached\r\n"
                             "--B\r\nContent-Type: application/pdf; name=\"q1/q2.pdf\"\r\n"
                             "Content-Disposition: attachment; filename=\"q1/q2.pdf\"\r\n\r\n"
                             "%PDF-1.4\r\n--B--\r\n");
    ASSERT_TRUE(sheet);
    QQuickItem* save = named("saveAttachment");
    ASSERT_TRUE(save);
    // Scene coordinates are the window's own, which mouseClick takes, so the click reaches the
    // button through normal event delivery.
    const QPointF centre = save->mapToScene({save->width() / 2, save->height() / 2});
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
    ASSERT_TRUE(waitUntil([&] { return panel.requests.size() == 1; }));
    // The slash in the attachment's name arrives as a dash, so "q1/q2.pdf" is offered as one file
    // name and not as a file inside a folder "q1".
    EXPECT_EQ(panel.requests[0].name, "q1-q2.pdf");
}

} // namespace
