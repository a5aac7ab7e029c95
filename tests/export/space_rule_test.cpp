/*
 * Checks the arithmetic that tells whether an export fits on a volume, the number of local copies
 * it needs, and the lookup of volumes for paths still to be made. A verdict compares the free
 * space less a reserve with a lower bound and with an estimate plus 30 %. The volume test starts
 * on the real file system and then switches to a double with set figures.
 */
#include "export/Exporter.h"
#include "platform/VolumeFactsDouble.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QTemporaryDir>

#include <limits>

using Exporter::Space;

namespace {
// Multiplying even half of this by 3 passes the range of qint64, which is what the saturating rows
// need.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
}

TEST(SpaceRule, Verdicts) {
    struct Case {
        qint64 free, reserve, lo, est, factor;
        // Decides what falling short of the lower bound means: `tooBig` when the figures are sure,
        // `tight` when they are not.
        bool sure;
        Space verdict;
    };
    // With 1 GB usable, lo 400 MB x 3 is 1.2 GB and too big. With lo 300 MB x 2 the bound of 600
    // MB is met, but est 400 MB x 1.3 x 2 is 1.04 GB, hence tight. Space that exactly equals the
    // need is enough: 780 MB usable is fine, one byte less is tight.
    const Case cases[] = {
        // 500 MB usable: above lo, below est + 30 % (780 MB).
        {2'500'000'000, 2'000'000'000, 400'000'000, 600'000'000, 1, true, Space::tight},
        {2'780'000'000, 2'000'000'000, 400'000'000, 600'000'000, 1, true, Space::fine},
        {2'779'999'999, 2'000'000'000, 400'000'000, 600'000'000, 1, true, Space::tight},
        // Less free than the reserve counts as nothing usable.
        {1'900'000'000, 2'000'000'000, 1, 10, 1, true, Space::tooBig},
        {1'900'000'000, 2'000'000'000, 1, 10, 1, false, Space::tight},
        {1'900'000'000, 2'000'000'000, 0, 0, 1, true, Space::fine},
        {1'900'000'000, 2'000'000'000, 0, 10, 1, true, Space::tight},
        // The factor multiplies both the lower bound and the margin.
        {3'000'000'000, 2'000'000'000, 400'000'000, 300'000'000, 3, true, Space::tooBig},
        {3'000'000'000, 2'000'000'000, 300'000'000, 400'000'000, 2, true, Space::tight},
        // Destination: 300 MB free keeps 256 MB, 44 MB usable.
        {300'000'000, 256'000'000, 100'000'000, 150'000'000, 1, true, Space::tooBig},
        {300'000'000, 256'000'000, 100'000'000, 150'000'000, 1, false, Space::tight},
        // Unknown free space passes; huge figures saturate instead of wrapping.
        {kMax, 2'000'000'000, kMax / 2, kMax / 2, 3, true, Space::tooBig},
        {kMax, 2'000'000'000, 1, kMax, 1, true, Space::tight},
        {kMax, 2'000'000'000, 1'000'000, 1'000'000'000, 3, true, Space::fine},
        {std::numeric_limits<qint64>::min(), 2'000'000'000, 0, 0, 1, true, Space::fine},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Exporter::spaceCheck(c.free, c.reserve, c.lo, c.est, c.factor, c.sure), c.verdict)
            << c.free << " " << c.lo << " " << c.est << " x" << c.factor;
}

TEST(SpaceRule, LocalCopies) {
    // One copy is the base, and each flag that is set adds one more.
    EXPECT_EQ(Exporter::localFactor(false, false), 1);
    EXPECT_EQ(Exporter::localFactor(true, false), 2);
    EXPECT_EQ(Exporter::localFactor(false, true), 2);
    EXPECT_EQ(Exporter::localFactor(true, true), 3);
}

TEST(SpaceRule, VolumesOfPathsThatDoNotExistYet) {
    QTemporaryDir dir;
    const QString missing = dir.path() + "/not/yet/there";
    // The real file system: a folder to be made shares the volume of its parent.
    EXPECT_TRUE(Exporter::sameVolume(missing, dir.path()));
    const auto free = Exporter::availableBytes(missing);
    ASSERT_TRUE(free.has_value());
    // The path does not exist, so the figure has to come from a folder above it that does.
    EXPECT_GE(*free, 0);

    const QString stage = dir.path() + "/stage", ext = dir.path() + "/ext";
    ASSERT_TRUE(QDir().mkpath(stage) && QDir().mkpath(ext));
    // From here on the lookups answer from the mounts below. The double is not handed to Exporter,
    // so making it is what puts it in force, and the checks on the real file system have to come
    // first.
    platform::VolumeFactsDouble volumes;
    volumes.mount(stage, {5, {}});
    // Mounted but with no known free space: the answer must be nullopt, not 0, which would read as
    // a full volume.
    volumes.mount(ext, {std::nullopt, {}});
    EXPECT_EQ(Exporter::availableBytes(stage + "/a/b"), 5);
    EXPECT_EQ(Exporter::availableBytes(ext + "/a"), std::nullopt);
    EXPECT_FALSE(Exporter::sameVolume(stage + "/a", ext + "/a"));
    EXPECT_FALSE(Exporter::sameVolume(stage + "/a", "/nowhere")); // unknown: different
    // Neither folder exists; they match because both lie under the same mount.
    EXPECT_TRUE(Exporter::sameVolume(stage + "/a", stage + "/b"));
}
