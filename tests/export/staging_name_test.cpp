// Names of an export's staging folder: the minute, the cleaned label, and the numbered mend
// when the minute's name is already held.
#include "export/StagingName.h"
#include "tests/support/TestHome.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {
// The 59 seconds show that the name cuts to the minute: 07:05:59 gives 0705, not 0706.
const QDateTime kWhen(QDate(2026, 12, 16), QTime(7, 5, 59));
}

TEST(StagingName, MinuteAndCleanedLabel) {
    EXPECT_EQ(StagingName::base(kWhen, {}), "Dovane-Export_2026-12-16_0705");
    // A label of spaces cleans to nothing, and then its underscore goes too.
    EXPECT_EQ(StagingName::base(kWhen, "   "), "Dovane-Export_2026-12-16_0705");
    EXPECT_TRUE(
        StagingName::base(kWhen, "Taxes 2025").startsWith("Dovane-Export_2026-12-16_0705_"));
}

class StagingNameOnDisk : public HomeTest {};

TEST_F(StagingNameOnDisk, EverySiblingKindTakesTheNameAndNumbersFollow) {
    const QString staging = testing_support::baseDir() + "/staging/";
    QDir().mkpath(staging);
    const QString name = "Dovane-Export_2026-12-16_0705";
    EXPECT_EQ(StagingName::unused(name, staging), name);
    // The folder is emptied for each round so that one kind of sibling alone holds the name.
    // Numbering starts at _2, the unnumbered name being the first.
    for (const QString& taken : {name, name + ".zip", name + ".quarantine.noindex"}) {
        QDir(staging).removeRecursively();
        QDir().mkpath(staging);
        if (taken.endsWith(".zip"))
            testing_support::writeFile(staging + taken, "zip");
        else
            QDir().mkpath(staging + taken);
        EXPECT_EQ(StagingName::unused(name, staging), name + "_2") << taken.toStdString();
    }
    // The quarantine folder from the last round still holds the plain name. A folder takes _2 and
    // only an archive takes _3, so numbered names need the same sibling check and _4 is the first
    // one free.
    QDir().mkpath(staging + name + "_2");
    testing_support::writeFile(staging + name + "_3.zip", "zip");
    EXPECT_EQ(StagingName::unused(name, staging), name + "_4");
}
