/*
 * Pins the application's text table: which keys it holds and in what order, the shape of keys and
 * texts, and the exact wording of chosen entries. Texts::parse turns tab-separated lines into
 * entries, Texts::entries() gives the built-in list in order, STR() looks a text up by key, and
 * AT() also fills placeholders. The first tests walk the real table, so a change to the texts can
 * require a change here, while the parse test brings its own input.
 */
#include "foundation/Texts.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

namespace {

TEST(Texts, KeysComeInTheirGroupsInOrder) {
    // Each pair is a key prefix and the number of consecutive entries that carry it. The counts
    // add up to 896, so adding or removing a text means changing its group's count here and both
    // totals below.
    const std::pair<const char*, int> groups[] = {
        {"app", 2},   {"home", 3},  {"st", 1},     {"sch", 6},    {"ch", 4},     {"nav", 5},
        {"sched", 2}, {"apply", 3}, {"done", 16},  {"exp", 107},  {"dest", 15},  {"sim", 4},
        {"orph", 7},  {"dash", 1},  {"notif", 10}, {"iss", 4},    {"ev", 14},    {"warn", 6},
        {"rec", 5},   {"act", 4},   {"err", 11},   {"close", 7},  {"reset", 5},  {"uninstall", 7},
        {"mark", 3},  {"pick", 5},  {"tab", 7},    {"acc", 1},    {"badge", 1},  {"age", 3},
        {"menu", 2},  {"chk", 26},  {"ex", 26},    {"upd", 5},    {"ab", 20},    {"dg", 19},
        {"hist", 23}, {"save", 3},  {"start", 7},  {"mode", 10},  {"status", 1}, {"ready", 24},
        {"auto", 22}, {"cl", 150},  {"lbl", 48},   {"drawer", 3}, {"scan2", 3},  {"adv", 13},
        {"pro", 48},  {"fr", 50},   {"ar", 72},    {"rr", 11},    {"rs", 8},     {"ea", 33},
    };
    const QList<Texts::Entry>& entries = Texts::entries();
    // Fatal on purpose: the loop below indexes entries by position, and a shorter list would be
    // read past its end.
    ASSERT_EQ(entries.size(), 896);

    QSet<QString> keys;
    qsizetype at = 0;
    for (const auto& [group, count] : groups) {
        for (int i = 0; i < count; ++i, ++at) {
            const QString& key = entries[at].key;
            // Compares the whole part before the first dot, so "sched" entries can't pass as "sch"
            // ones.
            EXPECT_EQ(key.section(u'.', 0, 0), QLatin1String(group)) << "entry " << at;
            EXPECT_FALSE(keys.contains(key)) << key.toStdString();
            keys.insert(key);
        }
    }
    // Fails when the group counts add up to less than the list, which would leave the last entries
    // unchecked.
    EXPECT_EQ(at, entries.size());
    // The lookup has to hold as many keys as the list, so no entry is lost between the two.
    EXPECT_EQ(STR().size(), 896);
    EXPECT_EQ(entries.first().key, "app.title");
    EXPECT_EQ(entries.last().key, "ea.delete.err");
}

TEST(Texts, KeysAndTextsAreWellFormed) {
    // Needs at least one dot. The first part is lower case and digits, and later parts may be
    // camel case, as in "ready.accSummary".
    const QRegularExpression key(QStringLiteral("^[a-z0-9]+(\\.[a-z0-9]+([A-Z][a-z0-9]*)*)+$"));
    // Keys under "warn" may also join lower-case words with single hyphens, which the general
    // pattern refuses.
    const QRegularExpression warnKey(QStringLiteral("^warn\\.[a-z]+(-[a-z]+)*$"));
    // Captures the name between the braces. An empty pair "{}" matches too and fails below,
    // because the empty name isn't in the set.
    const QRegularExpression placeholder(QStringLiteral("\\{([^{}]*)\\}"));
    // The placeholder names a text may use; a text with a new name fails until the name is added
    // here.
    const QSet<QString> names{"n", "d", "f", "a", "s", "l", "c", "m", "t", "b",  "p",  "v",
                              "x", "e", "k", "h", "w", "y", "q", "o", "r", "to", "fd", "dest"};
    for (const Texts::Entry& e : Texts::entries()) {
        const std::string k = e.key.toStdString();
        EXPECT_TRUE(key.match(e.key).hasMatch() || warnKey.match(e.key).hasMatch()) << k;
        EXPECT_FALSE(e.text.isEmpty()) << k;
        // The backslash also catches mistyped escapes: parse leaves a sequence such as \t as two
        // characters, so it would show up here.
        for (const QChar c : {u'"', u'|', u'\t', u'\r', u'\\'}) {
            EXPECT_FALSE(e.text.contains(c)) << k;
        }
        // The one text with paragraphs; a line break in another text is reported.
        if (e.key != "cl.restore.text") {
            EXPECT_FALSE(e.text.contains(u'\n')) << k;
        }
        for (const auto& m : placeholder.globalMatch(e.text))
            EXPECT_TRUE(names.contains(m.captured(1))) << k << ": " << m.captured().toStdString();
    }
}

TEST(Texts, TextsKeepTheirCharacters) {
    // Chosen for what is easily lost on the way: curly quotes, arrows, dots and ellipses outside
    // ASCII, an apostrophe, a paragraph break, and a leading space that trimming would remove.
    const std::pair<const char*, const char*> cases[] = {
        {"app.title", "Dovane"},
        {"cl.restore.text",
         "Each message goes back to its original folder (Inbox to Inbox, Sent to Sent), with read "
         "status, flag and categories. If it is still in Deleted Items, Dovane moves it back "
         "unchanged. Otherwise it imports the verified copy from your export. A folder that no "
         "longer exists is created again.\n\nDate: Outlook shows the time of the restore as the "
         "received date. The original sent date and headers are kept; Dovane cannot change the "
         "received date."},
        {"ex.unavail.network.hint",
         "Connect to \u201c{n}\u201d again (for example from the file manager), then press Retry. "
         "This is not an error."},
        {"lbl.renamed", "Label renamed: {a} \u2192 {b}."},
        {"ready.accSummary", "{f} folders \u00b7 {m} messages"},
        {"exp.catLoading", "Reading labels from Outlook\u2026"},
        {"ar.restore.counts.problems", " \u00b7 could not restore {p}"},
        {"dg.copied", "Copied \u2713"},
        {"upd.whatsNew", "What's new"},
        {"exp.restartFirst",
         "Outlook has already saved almost the maximum number of messages since it started and "
         "would refuse more. Quit it (Ctrl+Q), reopen it, then start the export."},
        {"sch.fri", "Every Friday at 11:00"},
        {"ev.canceled.cleanup", "Free space canceled"},
        {"err.code", "error code"},
    };
    for (const auto& [key, text] : cases)
        EXPECT_EQ(STR().value(key), QString::fromUtf8(text)) << key;
}

TEST(Texts, KeysOutsideTheTableShowThemselves) {
    // Makes sure the key really is absent, so that the next line tests the fallback and not an
    // entry.
    EXPECT_FALSE(STR().contains("no.such.key"));
    EXPECT_EQ(AT("no.such.key"), "no.such.key");
}

TEST(Texts, AtFillsPlaceholders) {
    // Placeholders without an argument stay as written, unused arguments are ignored, and an empty
    // value removes the placeholder. For an unknown key the key itself is the template, so
    // "no.such.{n}" with n = 5 gives "no.such.5".
    const struct {
        const char* key;
        // Order matters. With f = "{m}" first, the text becomes "{m} folders · {m} messages" and m
        // = 7 then fills both; with m first, the "{m}" that f brings in stays.
        TextArgs args;
        const char* expected;
    } cases[] = {
        {"exp.go", {{"n", "1,234"}}, "Export 1,234 messages"},
        {"exp.go", {}, "Export {n} messages"},
        {"exp.go", {{"q", "unused"}}, "Export {n} messages"},
        {"lbl.merge.body",
         {{"a", "X"}, {"b", "Y"}},
         "\u201cY\u201d already exists. Folders and messages labeled \u201cX\u201d will be labeled "
         "\u201cY\u201d instead. Their other labels stay, and no message is moved or deleted."},
        {"ready.accSummary", {{"f", "3"}}, "3 folders \u00b7 {m} messages"},
        {"ready.accSummary", {{"f", ""}, {"m", ""}}, " folders \u00b7  messages"},
        // Replacements run in order: a value holding a later placeholder is filled too.
        {"ready.accSummary", {{"f", "{m}"}, {"m", "7"}}, "7 folders \u00b7 7 messages"},
        {"ready.accSummary", {{"m", "7"}, {"f", "{m}"}}, "{m} folders \u00b7 7 messages"},
        {"dg.mailed",
         {{"to", "help@example.org"}, {"t", "x"}},
         "A new message opened in Outlook to help@example.org, with the diagnostics attached. "
         "Send it when you are ready."},
        {"no.such.key", {}, "no.such.key"},
        {"no.such.{n}", {{"n", "5"}}, "no.such.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AT(c.key, c.args), QString::fromUtf8(c.expected)) << c.key;
}

TEST(Texts, ParseReadsEscapesAndSkipsBadLines) {
    // Doubled backslashes are C++ escapes, so parse sees \n as two characters. The heading, the
    // line without a tab, the one with an empty key, the second "a.one" and the blank line give no
    // entry, which leaves three. "a.three" has no third column and still counts.
    const QByteArray data = "key\ttext\treview\n"
                            "a.one\tfirst\\n\\nsecond\t\n"
                            "a.two\tback\\\\slash \\t kept\tdraft\n"
                            "no tab here\n"
                            "\tno key\t\n"
                            "a.one\trepeated\t\n"
                            "a.three\tends with \\\n"
                            "\n";
    const QList<Texts::Entry> entries = Texts::parse(data);
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].key, "a.one");
    // The first "a.one" wins; the later "repeated" doesn't replace it.
    EXPECT_EQ(entries[0].text, "first\n\nsecond");
    // A double backslash becomes one, while the unknown escape \t keeps its backslash. The third
    // column, "draft", isn't part of the text.
    EXPECT_EQ(entries[1].text, "back\\slash \\t kept");
    // A backslash at the very end has nothing to escape and is kept.
    EXPECT_EQ(entries[2].text, "ends with \\");
    EXPECT_TRUE(Texts::parse("").isEmpty());
    // A heading with no lines after it gives an empty list, just like empty input.
    EXPECT_TRUE(Texts::parse("key\ttext\treview\n").isEmpty());
}

} // namespace
