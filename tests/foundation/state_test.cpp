/*
 * Checks the key and value store that is kept as a property list. State::set changes one key and
 * writes the file back, so the tests put a file in place, set something and look at what else
 * survived: other keys, their types and their exact values. A file that cannot be used reads as
 * empty, and the next set moves it aside before it starts a new one. The name it is moved to holds
 * the clock's time, which is why some tests fix the clock.
 */
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestHome.h"

#include <QDir>

#include <plist/plist.h>

#include <thread>
#include <vector>

using testing_support::readFile;
using testing_support::writeFile;

namespace {

// Holds one text and three values of other types. get gives just the text, while the other values
// have to pass through a rewrite unharmed.
const QByteArray kForeign = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>lastScan</key><string>2026-03-01 10:00</string>
  <key>count</key><integer>42</integer>
  <key>when</key><date>2026-03-01T10:00:00Z</date>
  <key>flag</key><true/>
</dict>
</plist>
)";

} // namespace

using StateTest = HomeTest;

TEST_F(StateTest, MissingKeysAndNonTextValuesReadEmpty) {
    EXPECT_EQ(State::get("anything"), "");
    writeFile(Paths::state(), kForeign);
    EXPECT_EQ(State::get("lastScan"), "2026-03-01 10:00");
    // A number that is present reads the same as a missing key, so get cannot tell the two apart;
    // read can.
    EXPECT_EQ(State::get("count"), "");
    EXPECT_EQ(State::get("when"), "");
    EXPECT_EQ(State::get("never"), "");
}

TEST_F(StateTest, SetKeepsOtherKeysAndTheirTypes) {
    writeFile(Paths::state(), kForeign);
    State::set("mode", "pro");
    State::set("lastScan", "");
    const QVariantMap all = State::read();
    EXPECT_EQ(all.value("mode").toString(), "pro");
    // Setting an empty text keeps the key. get would give an empty text in both cases, so the map
    // is asked.
    EXPECT_TRUE(all.contains("lastScan"));
    EXPECT_EQ(all.value("lastScan").toString(), "");
    EXPECT_EQ(all.value("count").toULongLong(), 42u);
    EXPECT_EQ(all.value("flag").typeId(), QMetaType::Bool);
    // Property list dates are in UTC, so the value is brought to UTC first and the local time zone
    // has no part in the result.
    EXPECT_EQ(all.value("when").toDateTime().toUTC(),
              QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC));
    // Written back in the XML form.
    EXPECT_TRUE(readFile(Paths::state()).startsWith("<?xml"));
}

TEST_F(StateTest, BinaryPropertyListsAreRead) {
    plist_t dict = plist_new_dict();
    // The dictionary takes over the new text node, so freeing the dictionary below frees both.
    plist_dict_set_item(dict, "lastAuto", plist_new_string("2026-03-02 11:00"));
    char* bin = nullptr;
    uint32_t len = 0;
    plist_to_bin(dict, &bin, &len);
    // The length is passed because binary data can contain zero bytes. QByteArray makes its own
    // copy, so the buffer can be freed right after.
    writeFile(Paths::state(), QByteArray(bin, len));
    plist_to_bin_free(bin);
    plist_free(dict);
    EXPECT_EQ(State::get("lastAuto"), "2026-03-02 11:00");
    State::set("x", "1");
    EXPECT_EQ(State::get("lastAuto"), "2026-03-02 11:00");
}

TEST_F(StateTest, AnUnparsableFileIsKeptAside) {
    FakeClock clock(QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9)));
    writeFile(Paths::state(), "this is not a property list");
    EXPECT_EQ(State::get("a"), "");
    State::set("a", "1");
    EXPECT_EQ(State::get("a"), "1");
    const QString aside = Paths::state() + ".bad-20260506-070809";
    EXPECT_EQ(State::lastKeptAside(), aside);
    EXPECT_EQ(readFile(aside), "this is not a property list");
    // A second bad file in the same second does not replace the first.
    writeFile(Paths::state(), "still broken");
    // The clock stands still, so the second file would get the same name as the first. It has to
    // be given another one.
    State::set("b", "2");
    EXPECT_EQ(readFile(aside), "this is not a property list");
    EXPECT_EQ(readFile(State::lastKeptAside()), "still broken");
}

TEST_F(StateTest, ConcurrentSettersLoseNoKey) {
    // Eight threads set ten different keys each, 80 in all. If reading, changing and writing were
    // not one locked step, two setters could start from the same file and the later write would
    // drop the other's key.
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 10; ++i)
                State::set(QString("k%1_%2").arg(t).arg(i), "v");
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(State::read().size(), 80);
}

TEST_F(StateTest, EveryStoredValueSurvivesARewrite) {
    // Values at the edges of what number types hold: 18446744073709551615 is the largest unsigned
    // 64-bit number and has the same bits as a signed -1, so the sign has to be kept with the
    // number. One of the dates lies before 1970.
    const QByteArray stored = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>far</key><date>2100-01-01T00:00:00Z</date>
  <key>old</key><date>1900-01-01T00:00:00Z</date>
  <key>big</key><integer>18446744073709551615</integer>
  <key>negative</key><integer>-1</integer>
</dict>
</plist>
)";
    writeFile(Paths::state(), stored);
    const QVariantMap before = State::read();
    ASSERT_TRUE(State::set("mode", "pro"));
    QVariantMap after = State::read();
    // Taking the new key out leaves a map that can be compared with the earlier one as a whole.
    EXPECT_EQ(after.take("mode"), QVariant("pro"));
    EXPECT_EQ(after, before);
    // The text is checked as well, because a value misread in the same way both times would still
    // compare equal.
    const QByteArray text = readFile(Paths::state());
    for (const char* element :
         {"<date>2100-01-01T00:00:00Z</date>", "<date>1900-01-01T00:00:00Z</date>",
          "<integer>18446744073709551615</integer>", "<integer>-1</integer>"})
        EXPECT_TRUE(text.contains(element)) << element;
}

TEST_F(StateTest, AFileOverTheSizeCapIsRefusedUnreadThenKeptAside) {
    FakeClock clock(QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9)));
    // A valid property list, padded to a size: one key, a long text.
    const auto plist = [](qsizetype size) {
        const QByteArray head =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">"
            "<dict><key>mode</key><string>pro</string><key>pad</key><string>";
        const QByteArray tail = "</string></dict></plist>\n";
        // The padding is what remains after the fixed parts, so the file comes out at exactly the
        // size asked for.
        return head + QByteArray(size - head.size() - tail.size(), 'x') + tail;
    };
    // 16 MiB are 16777216 bytes. A file of that size is read, and one byte more is refused.
    constexpr qsizetype cap = 16 * 1024 * 1024;
    writeFile(Paths::state(), plist(cap));
    EXPECT_EQ(State::get("mode"), "pro") << "a file at the cap is read";

    const QByteArray over = plist(cap + 1);
    writeFile(Paths::state(), over);
    EXPECT_EQ(State::get("mode"), "");
    const QString log = QString::fromUtf8(readFile(Paths::appLog()));
    // The single get above leaves one line in the log, since its empty result does not show that a
    // file was refused.
    EXPECT_EQ(log.count("fișier ignorat, nu este un fișier obișnuit sau nu se poate citi: "
                        "state.plist"),
              1);
    EXPECT_TRUE(State::set("mode", "basic"));
    // The file was too large to be read, yet it is kept whole, byte for byte.
    EXPECT_EQ(readFile(State::lastKeptAside()), over);
    EXPECT_TRUE(QString::fromUtf8(readFile(Paths::appLog()))
                    .contains("state.plist nu se poate citi; păstrat ca state.plist.bad-"));
    // The new file starts from nothing: neither "pro" nor the padding is carried over.
    EXPECT_EQ(State::read(), (QVariantMap{{"mode", "basic"}}));
}
