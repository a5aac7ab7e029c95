/*
 * Pins down which file names count as leftovers of three kinds of writer, and what a sweep may
 * delete. The first test runs a table of names through matches(), then feeds freshly generated
 * names back to the same predicates, so the code that makes a name and the code that recognises it
 * cannot drift apart. The second fills a folder with entries of one name pattern but different
 * file types, sweeps it and compares what is left.
 */
#include "base/TemporaryNames.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

using testing_support::baseDir;
using testing_support::writeFile;

namespace {

enum class Rule { atomicWrite, archive, import };

// Picks the predicate for a table row so that one table covers the three rules. The import rule
// looks at the entry alone, so name is ignored there and its rows pass an empty string.
bool matches(Rule rule, const char* entry, const char* name) {
    switch (rule) {
    case Rule::atomicWrite:
        return TemporaryNames::isOfAtomicWrite(entry, name);
    case Rule::archive:
        return TemporaryNames::isOfArchive(entry, name);
    case Rule::import:
        return TemporaryNames::isOfImport(entry);
    }
    return false;
}

} // namespace

using TemporaryNamesTest = HomeTest;

// Each writer's temporaries are told by the name it makes, and nothing else passes for one.
TEST_F(TemporaryNamesTest, OnlyTheNamesTheWritersMakeAreTheirTemporaries) {
    // The atomic-write suffix passes with 4 or 16 lowercase letters and digits, and fails when
    // empty, with capitals or with a dot. The archive rows accept six letters or digits after the
    // dot and refuse five, seven or a dash. The import rows want decimal digits, ".R", 32
    // lowercase hex digits and ".restored" as the very end, so 31 digits or a trailing ":2,S"
    // fail.
    const struct {
        Rule rule;
        const char* entry;
        const char* name;
        bool temporary;
    } cases[] = {
        {Rule::atomicWrite, "ids.tsv.tmp-0123456789abcdef", "ids.tsv", true},
        {Rule::atomicWrite, "state.plist.tmp-3kx9", "state.plist", true}, // an earlier version's
        {Rule::atomicWrite, "ids.tsv.tmp-0123456789abcdef0", "ids.tsv", false}, // too long
        {Rule::atomicWrite, "ids.tsv.tmp-", "ids.tsv", false},
        {Rule::atomicWrite, "ids.tsv.tmp-ABC", "ids.tsv", false},
        {Rule::atomicWrite, "ids.tsv.tmp-a.b", "ids.tsv", false},
        {Rule::atomicWrite, "ids.tsv.tmp", "ids.tsv", false},
        {Rule::atomicWrite, "ids.tsv", "ids.tsv", false},
        {Rule::atomicWrite, "messages.tsv.tmp-1", "ids.tsv", false},
        {Rule::atomicWrite, "xids.tsv.tmp-1", "ids.tsv", false},
        {Rule::archive, "A.zip.part.x7Gq2Z", "A.zip.part", true},
        {Rule::archive, "A.zip.part.x7Gq2", "A.zip.part", false},
        {Rule::archive, "A.zip.part.x7Gq2Z1", "A.zip.part", false},
        {Rule::archive, "A.zip.part.x7-q2Z", "A.zip.part", false},
        {Rule::archive, "B.zip.part.x7Gq2Z", "A.zip.part", false},
        {Rule::import, "1718000000.R0123456789abcdef0123456789abcdef.restored", "", true},
        {Rule::import, "1718000000.R0123456789abcdef0123456789abcde.restored", "", false},
        {Rule::import, "1718000000.R0123456789ABCDEF0123456789abcdef.restored", "", false},
        {Rule::import, ".R0123456789abcdef0123456789abcdef.restored", "", false},
        {Rule::import, "17a8.R0123456789abcdef0123456789abcdef.restored", "", false},
        {Rule::import, "1718000000.R0123456789abcdef0123456789abcdef.restored:2,S", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matches(c.rule, c.entry, c.name), c.temporary) << c.entry;

    const std::string made = TemporaryNames::ofAtomicWrite("ids.tsv");
    // "ids.tsv.tmp-" has 12 characters, so a made name has 28; a suffix of 17 would already be
    // refused by the table above.
    EXPECT_EQ(made.size(), std::string("ids.tsv.tmp-").size() + 16);
    EXPECT_TRUE(TemporaryNames::isOfAtomicWrite(made, "ids.tsv")) << made;
    // Two writers of the same target must not share a temporary, so a second call has to give
    // another name.
    EXPECT_NE(TemporaryNames::ofAtomicWrite("ids.tsv"), made);
    const std::string imported = TemporaryNames::ofImport(1718000000);
    EXPECT_TRUE(imported.starts_with("1718000000.R")) << imported;
    EXPECT_TRUE(TemporaryNames::isOfImport(imported)) << imported;
}

// A sweep removes the regular files of the names it is given, and never a link, a folder or a
// FIFO of such a name, nor what a link leads to.
TEST_F(TemporaryNamesTest, ASweepRemovesOnlyRegularFilesOfTheNamesGiven) {
    const QString dir = baseDir() + "/folder/";
    const QString victim = baseDir() + "/victim";
    writeFile(victim, "someone else's file\n");
    writeFile(dir + "ids.tsv", "kept\n");
    writeFile(dir + "ids.tsv.tmp-1", "half");
    writeFile(dir + "ids.tsv.tmp-2", "half");
    // The link matches by name and leads outside the folder, so following it would cost the victim
    // file.
    ASSERT_TRUE(QFile::link(victim, dir + "ids.tsv.tmp-3"));
    ASSERT_TRUE(QDir().mkpath(dir + "ids.tsv.tmp-4"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "ids.tsv.tmp-5").constData(), 0600), 0);
    writeFile(dir + "ids.tsv.tmp-x.y", "not one");

    // The sweep takes the path of the target file, not of its folder. Only tmp-1 and tmp-2 are
    // both regular files and well named, hence 2.
    EXPECT_EQ(TemporaryNames::sweepAtomicWrites(QFile::encodeName(dir + "ids.tsv").toStdString()),
              2);
    // QDir::System is needed to list the FIFO; without it the entry would be missing here even
    // though the sweep had kept it.
    QStringList left = QDir(dir).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, (QStringList{"ids.tsv", "ids.tsv.tmp-3", "ids.tsv.tmp-4", "ids.tsv.tmp-5",
                                 "ids.tsv.tmp-x.y"}));
    EXPECT_EQ(testing_support::readFile(victim), "someone else's file\n");
    // The predicate accepts any name, so the 0 comes from the folder being absent and not from a
    // lack of matches.
    EXPECT_EQ(TemporaryNames::sweep(QFile::encodeName(baseDir() + "/missing").toStdString(),
                                    [](std::string_view) { return true; }),
              0);
}
