/*
 * Checks the text, tone and hint that exportLines builds from an export's state, its stored record
 * and the time of the last check. The fixture's helper adds its own model and leaves out the
 * place, so a test of an unavailable export that goes through it depends on the path in the
 * record, the volume doubles and the kind remembered for a volume. The last test hands in the
 * place itself and so compares wording alone. Whole ExportLines values are compared where tone and
 * hint matter, single fields elsewhere.
 */
#include "foundation/State.h"
#include "model/ExportLines.h"
#include "model/Model.h"
#include "platform/MountedVolumesDouble.h"
#include "platform/VolumesDouble.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestHome.h"

namespace {

using Kind = ExportState::Kind;

class ExportLinesTest : public HomeTest {
protected:
    // The root matters to the test that works out the place from a path, and only that test passes
    // its own.
    static ExportInfo exportOf(int count, bool ok, const QString& root = "/data/Export/") {
        ExportInfo e;
        e.at = "2026-03-01 10:00";
        e.count = count;
        e.ok = ok;
        e.root = root;
        return e;
    }
    // An empty check time means that no check is recorded, so a present export then gets an empty
    // hint.
    ExportLines lines(const ExportState& state, const ExportInfo& e, const QString& at = {}) {
        return exportLines(model_, state, e, at);
    }

    // Declared before the model, so it is built first and destroyed last. The "today" in the
    // expected hint rests on this date.
    FakeClock clock_; // 2026-03-14 09:30
    Model model_;
};

TEST_F(ExportLinesTest, PresentExportsShowCountAndOutcome) {
    const ExportState ok = ExportState::of(Kind::ok);
    EXPECT_EQ(lines(ok, exportOf(1, true)),
              (ExportLines{"1 message · ✓ Verified twice", LineTone::ok, ""}));
    EXPECT_EQ(lines(ok, exportOf(1234, true)).main, "1,234 messages · ✓ Verified twice");
    // The state is ok here, yet the tone is a warning: the outcome stored in the record decides
    // that.
    EXPECT_EQ(lines(ok, exportOf(5, false)),
              (ExportLines{"5 messages · Exported, but with problems. Check the details.",
                           LineTone::warn, ""}));
    // Kind::none must read exactly like Kind::ok, for good and bad outcomes alike, so the two are
    // compared with each other and not with a literal.
    for (bool good : {true, false})
        EXPECT_EQ(lines(ExportState::of(Kind::none), exportOf(5, good), "2026-03-14 08:05"),
                  lines(ok, exportOf(5, good), "2026-03-14 08:05"));
    EXPECT_EQ(lines(ok, exportOf(5, true), "2026-03-14 08:05").hint,
              "Present at the last check: today 08:05");
}

TEST_F(ExportLinesTest, PartialExportsWarn) {
    // The numbers come from the state, 100 expected less 90 found, and not from the 1000 in the
    // record.
    EXPECT_EQ(lines(ExportState::partial(90, 100, false), exportOf(1000, true)),
              (ExportLines{"⚠ 10 of 100 messages are missing", LineTone::warn,
                           "Found 90 of 100, according to the manifest."}));
    // Plain digits, and never a negative count.
    EXPECT_EQ(lines(ExportState::partial(1200, 1100, false), exportOf(1, true)).main,
              "⚠ 0 of 1100 messages are missing");
    // A missing manifest wins over the counts: 3 of 9 is not mentioned at all.
    EXPECT_EQ(lines(ExportState::partial(3, 9, true), exportOf(9, true)),
              (ExportLines{"⚠ MANIFEST.csv is missing: SHA-256 checksums cannot be verified.",
                           LineTone::warn, ""}));
}

TEST_F(ExportLinesTest, OtherStates) {
    // A check time is passed, but an unchecked export must not show it.
    EXPECT_EQ(lines(ExportState::of(Kind::unknown), exportOf(2, true), "2026-03-14 08:05"),
              (ExportLines{"2 messages · Not checked yet", LineTone::secondary, ""}));
    EXPECT_EQ(lines(ExportState::of(Kind::checking), exportOf(2, true)),
              (ExportLines{"Checking SHA-256 checksums…", LineTone::secondary, ""}));
    EXPECT_EQ(lines(ExportState::of(Kind::ignored), exportOf(2, true)),
              (ExportLines{"Tracking is off for this export", LineTone::secondary, ""}));
    // A missing folder warns, while an unavailable place below keeps the secondary tone.
    EXPECT_EQ(lines(ExportState::of(Kind::missing), exportOf(2, true)),
              (ExportLines{"⚠ The export folder no longer exists", LineTone::warn,
                           "The parent exists, the folder does not. Moved or deleted?"}));
}

TEST_F(ExportLinesTest, UnavailableByThePlaceThatHeldIt) {
    const QString media = testing_support::baseDir() + "/media";
    platform::MountedVolumesDouble mounts({media});
    platform::VolumesDouble volumes;
    volumes.mount(media + "/NAS");
    // These facts make NAS read as a network location. Stick gets neither a mount nor facts, so
    // its wording can only come from the remembered kind.
    mounts.setFacts(media + "/NAS", {false, false});
    const ExportState gone = ExportState::of(Kind::unavailable);

    EXPECT_EQ(
        lines(gone, exportOf(2, true, media + "/NAS/Dovane Exports/E/")),
        (ExportLines{"2 messages · The network location is not connected", LineTone::secondary,
                     "Connect to “NAS” again (for example from the file manager), then press "
                     "Retry. This is not an error."}));
    // An unplugged drive that was seen before keeps its kind.
    ASSERT_TRUE(State::set("destKind.vol:Stick", "external"));
    EXPECT_EQ(lines(gone, exportOf(2, true, media + "/Stick/E/")).hint,
              "Plug in “Stick”, then press Retry. This is not an error.");
    // This path lies outside the media folder, so there is no volume to name and the general text
    // is used.
    EXPECT_EQ(
        lines(gone, exportOf(2, true, testing_support::baseDir() + "/Documents/E/")),
        (ExportLines{"2 messages · The location is not connected", LineTone::secondary,
                     "Disk, network or iCloud unavailable right now. This is not an error."}));
}

TEST_F(ExportLinesTest, UnavailableTextsForEveryKindOfPlace) {
    struct Case {
        ExportPlace place;
        QString text, hint;
    };
    const Case cases[]{
        {{DestKind::icloud, ""},
         "iCloud Drive is not available",
         "Check that you are signed in to iCloud and online, then press Retry. This is not an "
         "error."},
        {{DestKind::cloud, "OneDrive – Contoso"},
         "The cloud folder is not available",
         "Open the sync app (OneDrive or SharePoint) and wait until it is connected, then press "
         "Retry. This is not an error."},
        {{DestKind::network, "NAS"},
         "The network location is not connected",
         "Connect to “NAS” again (for example from the file manager), then press Retry. This "
         "is not an error."},
        {{DestKind::external, "Stick"},
         "The drive is not connected",
         "Plug in “Stick”, then press Retry. This is not an error."},
        {{DestKind::documents, ""},
         "The location is not connected",
         "Disk, network or iCloud unavailable right now. This is not an error."},
        {{DestKind::custom, ""},
         "The location is not connected",
         "Disk, network or iCloud unavailable right now. This is not an error."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The explicit place takes over from the record's root, which is the same default path for
        // every case.
        EXPECT_EQ(exportLines(model_, ExportState::of(Kind::unavailable), exportOf(1234, true), {},
                              c.place),
                  (ExportLines{"1,234 messages · " + c.text, LineTone::secondary, c.hint}));
    }
}

} // namespace
