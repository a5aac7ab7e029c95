/*
 * Checks the start page in two layers: StartLines alone, which turns the model's configuration
 * rows and last scan stamp into two lines of text, and the StartView page that shows them. The
 * table tests fill a Model through health() and compare the text. The page tests load StartView at
 * 700 by 640, change the model behind it and read texts and positions back from items found by
 * name, calling settle() after a change that moves items and before measuring them.
 */
#include "tests/ui/ScreenScene.h"
#include "ui/start/StartLines.h"

namespace {

// Only acc varies from row to row. The other fields hold fixed filler, so a different line can
// only come from the account.
ConfigRow rowOf(const QString& account) {
    ConfigRow row;
    row.kind = "D";
    row.fid = "1";
    row.acc = account;
    row.label = "Inbox";
    row.value = "Work";
    return row;
}

struct AccountCase {
    QStringList accounts; // of the configuration rows, in order
    QString line;
};

class OutlookLine : public HomeTest, public ::testing::WithParamInterface<AccountCase> {};

TEST_P(OutlookLine, NamesTheFirstRowsAccount) {
    Model model;
    QList<ConfigRow> rows;
    for (const QString& account : GetParam().accounts)
        rows << rowOf(account);
    model.health()->setConfigRows(rows);
    StartLines lines;
    lines.setModel(&model);
    EXPECT_EQ(lines.outlookLine(), GetParam().line);
}

// No rows give the bare word. The one translated name must match exactly, so a small first letter
// leaves it as it came. With three rows the first decides, even though the translated name stands
// second.
INSTANTIATE_TEST_SUITE_P(
    Table, OutlookLine,
    ::testing::Values(AccountCase{{}, "Outlook"},
                      AccountCase{{"Pe acest Mac"}, "Outlook · On this Mac"},
                      AccountCase{{"ana@example.com"}, "Outlook · ana@example.com"},
                      AccountCase{{"pe acest Mac"}, "Outlook · pe acest Mac"}, // exact name only
                      AccountCase{{"Work", "Pe acest Mac", "Home"}, "Outlook · Work"}));

struct ScanCase {
    QString lastScan;
    QString line;
};

class LastScanLine : public HomeTest, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(LastScanLine, ShowsTheStampOrNever) {
    Model model;
    Model::StatusInfo status;
    status.lastScan = GetParam().lastScan;
    model.health()->setStatus(status);
    StartLines lines;
    lines.setModel(&model);
    EXPECT_EQ(lines.lastScanLine(), GetParam().line);
}

// A readable stamp loses its year and the leading zero of its day, so 07 becomes 7. Text that is
// no valid time, even one of the right shape with month 13, is kept whole after the prefix.
INSTANTIATE_TEST_SUITE_P(Table, LastScanLine,
                         ::testing::Values(ScanCase{"", "Not scanned yet"},
                                           ScanCase{"2025-03-07 09:05", "Last scan: Mar 7, 09:05"},
                                           ScanCase{"yesterday-ish", "Last scan: yesterday-ish"},
                                           ScanCase{"2025-13-40 99:99",
                                                    "Last scan: 2025-13-40 99:99"}));

class StartPage : public ScreenScene {
protected:
    void SetUp() override {
        ScreenScene::SetUp();
        show("import QtQuick\nimport Dovane.Ui\nStartView {}\n", 700, 640);
    }
    QString textOf(const char* name) { return find(name)->property("text").toString(); }
};

TEST_F(StartPage, TheTwoLinesFollowTheModel) {
    EXPECT_EQ(textOf("outlookLine"), "Outlook");
    EXPECT_EQ(textOf("lastScanLine"), "Not scanned yet");
    // The page is already loaded here, so the new texts appear only if its bindings follow the
    // model.
    model->health()->setConfigRows({rowOf("Pe acest Mac")});
    Model::StatusInfo status;
    status.lastScan = "2025-03-07 09:05";
    model->health()->setStatus(status);
    EXPECT_EQ(textOf("outlookLine"), "Outlook · On this Mac");
    EXPECT_EQ(textOf("lastScanLine"), "Last scan: Mar 7, 09:05");
    EXPECT_EQ(textOf("title"), "Your mailbox, in order.");
}

TEST_F(StartPage, TheErrorBannerComesAndGoesAboveACentredBlock) {
    QQuickItem* banner = find("errorBanner");
    QQuickItem* title = find("title");
    QQuickItem* art = find("illustration");
    EXPECT_FALSE(shown(banner));
    EXPECT_EQ(art->width(), 190);
    EXPECT_EQ(art->height(), 190);
    settle();
    const qreal centredTop = art->y();
    // The block sits in the vertical middle: equal space above the art and below the scan line.
    QQuickItem* last = find("lastScanLine");
    // The 8 units under the scan line count as part of the block. Without them the two spaces
    // would differ by 8, far over the tolerance of 1.
    const qreal below = root->height() - (last->y() + last->height() + 8);
    EXPECT_NEAR(centredTop, below, 1.0);

    model->setErrorText(QStringLiteral("Something went wrong."));
    settle();
    EXPECT_TRUE(shown(banner));
    EXPECT_EQ(banner->y(), 0);
    EXPECT_EQ(banner->property("text").toString(), "Something went wrong.");
    EXPECT_GT(art->y(), centredTop); // re-centred in the space under the banner
    EXPECT_EQ(title->property("text").toString(), "Your mailbox, in order.");

    // An empty optional means no error. The art must return to its first position, so a hidden
    // banner may not keep any height reserved.
    model->setErrorText(std::nullopt);
    settle();
    EXPECT_FALSE(shown(banner));
    EXPECT_NEAR(art->y(), centredTop, 0.5);
}

TEST_F(StartPage, ANarrowWindowWrapsTheTexts) {
    QQuickItem* title = find("title");
    QQuickItem* subtitle = find("subtitle");
    settle();
    const qreal titleHeight = title->height();
    EXPECT_LE(subtitle->width(), 400);
    // 220 is below the subtitle's limit of 400, so from here the window sets the width and the
    // title needs more lines.
    root->setWidth(220);
    settle();
    EXPECT_GT(title->height(), titleHeight);
    EXPECT_LE(subtitle->width(), 220);
}

} // namespace
