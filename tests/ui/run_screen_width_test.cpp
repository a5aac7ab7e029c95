// The run screens of labeling and export span the width the main window gives its content (the
// window's 900 less 40 on each side), with no margins of their own.
#include "tests/ui/ScreenScene.h"

#include <gtest/gtest.h>

namespace {

struct WidthCase {
    const char* name;
    Step step;
    // The part of the screen that takes the whole width.
    const char* item;
};

class RunScreenWidth : public ScreenScene, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(RunScreenWidth, TakesTheWholeContentWidth) {
    const WidthCase& c = GetParam();
    PausedExport paused;
    paused.reason = QStringLiteral("cancel");
    model->exportRun()->setPaused(paused);
    model->setStep(c.step);
    show("import Dovane.Ui\nRootView { layoutHeight: 720 }", 900, 720);
    settle();
    QQuickItem* part = find(QString::fromLatin1(c.item));
    ASSERT_TRUE(part) << c.item;
    EXPECT_TRUE(shown(part));
    EXPECT_EQ(part->width(), 820);
    EXPECT_EQ(part->mapToScene({0, 0}).x(), 40);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, RunScreenWidth,
    ::testing::Values(WidthCase{"LabelingResult", Step::done, "summaryCard"},
                      WidthCase{"ExportDestination", Step::exportWhere, "placeList"},
                      WidthCase{"ExportPaused", Step::exportPaused, "pausedCard"},
                      WidthCase{"ExportDone", Step::exportDone, "resultCard"}),
    [](const ::testing::TestParamInfo<WidthCase>& info) { return std::string(info.param.name); });

} // namespace
