/*
 * Checks how a text is shortened to a width and a number of lines by putting an ellipsis in its
 * middle. TextFit::lineCount serves as the measure for what TextFit::middle returns, so both must
 * get the same font and width.
 */
#include "ui/home/TextFit.h"

#include <gtest/gtest.h>

namespace {

const QFont font("DejaVu Sans", 15);

TEST(TextFit, AShortValueStaysWhole) {
    EXPECT_EQ(TextFit::middle("Work", font, 298, 3), "Work");
}

TEST(TextFit, ALongValueIsCutInItsMiddleToFitItsLines) {
    QString path = "/Users/ana/Documents/Dovane Exports/";
    for (int i = 0; i < 20; ++i)
        path += QString("Folder%1/").arg(i);
    path += "Dovane-Export_2026-03-10_0915";
    // A text that already fitted would come back whole, with no ellipsis to look for below.
    ASSERT_GT(TextFit::lineCount(path, font, 298), 3);
    const QString fitted = TextFit::middle(path, font, 298, 3);
    EXPECT_LE(TextFit::lineCount(fitted, font, 298), 3);
    const qsizetype cut = fitted.indexOf(u'…');
    // Rules out both -1, no ellipsis at all, and 0, nothing kept before it.
    ASSERT_GT(cut, 0);
    EXPECT_TRUE(path.startsWith(fitted.left(cut)));
    EXPECT_TRUE(path.endsWith(fitted.mid(cut + 1)));
    // Its start and end are kept alike, and nothing more would fit.
    EXPECT_LE(qAbs(cut - (fitted.size() - cut - 1)), 1);
    // Everything but the ellipsis. With 101 characters and the cut at 50, kept is 100, and the
    // next line tries 51 characters in front and the same 50 behind.
    const qsizetype kept = fitted.size() - 1;
    const QString oneMore = path.left(cut + 1) + u'…' + path.right(kept - cut);
    EXPECT_GT(TextFit::lineCount(oneMore, font, 298), 3);
}

TEST(TextFit, APairOfSurrogatesIsNeverSplit) {
    const QString emoji = QString::fromUtf8("\U0001F600");
    // Each emoji takes two code units, so a cut at an odd position in these 400 units would split
    // a pair.
    const QString text = emoji.repeated(200);
    const QString fitted = TextFit::middle(text, font, 120, 1);
    for (qsizetype i = 0; i < fitted.size(); ++i)
        if (fitted.at(i).isHighSurrogate()) EXPECT_TRUE(fitted.at(i + 1).isLowSurrogate());
    EXPECT_FALSE(fitted.at(0).isLowSurrogate());
    EXPECT_FALSE(fitted.back().isHighSurrogate());
}

} // namespace
