// Text from mail or the user is drawn as written wherever the screens show it: markup in a folder,
// label or account name, a path or a system message never turns into formatting.
#include "tests/support/EventWait.h"
#include "tests/ui/ScreenScene.h"

#include <QFontMetricsF>
#include <QQuickItem>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kMarkup = QStringLiteral("<b>x</b>");

struct PlainCase {
    const char* name;
    // The scene, importing Dovane.Ui.
    QByteArray qml;
    // What the model holds before the scene is built.
    std::function<void(Model&)> prepare;
    // The text item that shows the string.
    const char* text;
    // The item to point at first when the text is a help tag's ("" for none).
    const char* hover = "";
};

// A table row of the labeling result whose folder and engine message carry markup.
const QByteArray kResultRow = R"(import QtQuick
import Dovane.Ui
Item {
    id: table
    property real wFound: 60
    property real wAdded: 60
    property real wHad: 60
    property real wLabel: 120
    property real wState: 30
    ResultRow {
        table: table
        width: 600
        entry: ({ title: "<b>x</b>", help: "<b>x</b>", found: "1", added: "1", had: "0",
                  label: "", note: "", failed: false, warn: true, positive: false })
    }
})";

std::string caseName(const ::testing::TestParamInfo<PlainCase>& info) {
    return info.param.name;
}

class PlainTextScene : public ScreenScene, public ::testing::WithParamInterface<PlainCase> {
protected:
    // The shown text item of `name`: the help tag's text once the pointer rests on its owner.
    QQuickItem* shownText(const PlainCase& c) {
        if (*c.hover == 0) return find(QString::fromLatin1(c.text));
        QQuickItem* owner = find(QString::fromLatin1(c.hover));
        if (!owner) return nullptr;
        const QPointF centre = owner->mapToScene({owner->width() / 2, owner->height() / 2});
        QTest::mouseMove(&window, centre.toPoint());
        auto* tip = owner->findChild<QObject*>(QString::fromLatin1(c.text));
        if (!tip) return nullptr;
        testing_support::waitUntil([tip] { return tip->property("opened").toBool(); }, 5000);
        return tip->property("contentItem").value<QQuickItem*>();
    }
};

TEST_P(PlainTextScene, DrawsMarkupAsWritten) {
    const PlainCase& c = GetParam();
    if (c.prepare) c.prepare(*model);
    show(c.qml);
    settle();
    QQuickItem* text = shownText(c);
    ASSERT_TRUE(text) << c.text;
    settle();
    ASSERT_TRUE(text->isVisible());
    // Read as markup, only a bold "x" would be drawn; as written, the whole string is.
    const QFont font = text->property("font").value<QFont>();
    const qreal written = QFontMetricsF(font).horizontalAdvance(kMarkup);
    EXPECT_NEAR(text->property("contentWidth").toReal(), written, 2.0);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PlainTextScene,
    ::testing::Values(
        PlainCase{"ErrorBanner",
                  "import Dovane.Ui\nErrorBanner { width: 400; text: \"<b>x</b>\" }",
                  {},
                  "message"},
        PlainCase{"HomeMessageLine", "import Dovane.Ui\nHomeView {}",
                  [](Model& m) {
                      m.goTab(NavTab::automation);
                      m.setMessage(kMarkup);
                  },
                  "message"},
        PlainCase{"ExportPageBusyLine", "import Dovane.Ui\nExportPage {}",
                  [](Model& m) { m.exports()->setExportAdminBusy(kMarkup); }, "busyText"},
        PlainCase{"AccountTab",
                  "import Dovane.Ui\nAccountTabs { width: 600; height: 40; "
                  "accounts: [\"<b>x</b>\", \"b\"] }",
                  {},
                  "tabName"},
        PlainCase{"AccountPill",
                  "import Dovane.Ui\nAccountPills { accounts: [\"<b>x</b>\", \"b\"] }",
                  {},
                  "pillName"},
        PlainCase{"AccountMenuFace",
                  "import Dovane.Ui\nAccountPills { accounts: [\"<b>x</b>\", \"b\", \"c\", "
                  "\"d\", \"e\"]; active: \"<b>x</b>\" }",
                  {},
                  "faceText"},
        PlainCase{"ResultFolderTag", kResultRow, {}, "folderTip", "folder"},
        PlainCase{"ResultMessageTag", kResultRow, {}, "markTip", "mark"}),
    caseName);

} // namespace
