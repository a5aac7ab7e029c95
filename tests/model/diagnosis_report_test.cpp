/*
 * Checks the Romanian text of the diagnosis report, from its single pieces up to one whole report,
 * and then the export lines picked out of a log. The helpers that name a destination, word an
 * event or count engine errors work on their arguments alone and are tested without a fixture.
 * DiagnosisReport::build() also reads the error codes and the engine log from the support folder,
 * so its tests run in a test home and write those files before calling it. Texts are compared
 * literally: a change of wording, order or separator in the report has to be made here too.
 */
#include "foundation/ErrorLog.h"
#include "foundation/Paths.h"
#include "model/DiagnosisReport.h"
#include "model/LogExport.h"
#include "tests/support/TestHome.h"

namespace {

struct KindCase {
    QString path;
    QString kind;
};

class DestKindNaming : public ::testing::TestWithParam<KindCase> {};

TEST_P(DestKindNaming, NamesOnlyTheKind) {
    EXPECT_EQ(DiagnosisReport::destKind(GetParam().path), GetParam().kind);
}

// The result is one of four fixed words, so no folder or volume name from the path gets into the
// report. An empty path counts as local.
INSTANTIATE_TEST_SUITE_P(
    Table, DestKindNaming,
    ::testing::Values(KindCase{"", "local"}, KindCase{"/Users/ana/Documents/x", "local"},
                      KindCase{"/Volumes/Backup/Dovane", "volum extern sau de rețea"},
                      KindCase{"/x/Mobile Documents/com~apple~CloudDocs/ICLOUD", "iCloud Drive"},
                      KindCase{"/x/OneDrive - Firma/y", "OneDrive/SharePoint"},
                      KindCase{"/x/SharePoint/y", "OneDrive/SharePoint"},
                      KindCase{"/media/ana/USB/Dovane", "volum extern sau de rețea"},
                      KindCase{"/run/media/ana/USB", "volum extern sau de rețea"},
                      KindCase{"/mnt/backup/Dovane", "volum extern sau de rețea"},
                      KindCase{"/home/ana/media/x", "local"}, // a mount root only at the start
                      KindCase{"/Volumes/iCloud", "iCloud Drive"})); // iCloud wins

struct EventCase {
    HistoryEvent event;
    QString text;
};

class EventText : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventText, ByType) {
    EXPECT_EQ(DiagnosisReport::eventText(GetParam().event), GetParam().text);
}

// An export is placed by its path, the last field, and by the field before it when the path is
// empty. A warning shows its reason only if it looks like a code: one with a space or of 25
// letters becomes a question mark under DV-119, and the folder name after it is left out in any
// case. A type with no wording gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    Table, EventText,
    ::testing::Values(EventCase{{"t", "apply", "12", ""}, "marcare: 12 mesaje"},
                      EventCase{{"t", "auto", "3", ""}, "marcare automată: 3 mesaje"},
                      EventCase{{"t", "scan", "40", ""}, "scanare: 40 variante"},
                      EventCase{{"t", "export", "9", "USB", "/Volumes/USB/E"},
                                "export: 9 mesaje, destinație: volum extern sau de rețea"},
                      EventCase{{"t", "export", "9", "/x/iCloud", ""},
                                "export: 9 mesaje, destinație: iCloud Drive"},
                      EventCase{{"t", "exportBad", "2", ""}, "export incomplet: 2 mesaje"},
                      EventCase{{"t", "warn", "folder-gone", "Inbox/Secret"},
                                "avertisment DV-115: folder-gone"},
                      EventCase{{"t", "warn", "two words", ""}, "avertisment DV-119: ?"},
                      EventCase{{"t", "warn", QString(25, 'a'), ""}, "avertisment DV-119: ?"},
                      EventCase{{"t", "move", "1", ""}, ""}));

TEST(EngineErrors, CountsNumbersInTextOrder) {
    // Only the upper-case word followed by a number counts, and the colon after -1728 is not part
    // of it, so lines a and b add up to 2. Sorting is by text, which puts -10004 before -1728
    // because 0 comes before 7.
    const QString log = "a EROARE -1728\n"
                        "b EROARE -1728: nu\n"
                        "c EROARE -10004\n"
                        "d EROARE abc\n"
                        "e eroare -5\n";
    EXPECT_EQ(DiagnosisReport::engineErrors(log), "-10004 × 1, -1728 × 2");
    EXPECT_EQ(DiagnosisReport::engineErrors("nimic\n"), "");
}

TEST(EngineErrors, ReadsOnlyTheLast300Lines) {
    QString log = "EROARE -1\n";
    for (int i = 0; i < 299; ++i)
        log += "linie\n";
    // 301 pieces with the empty one after the last line feed: the first line is left out.
    EXPECT_EQ(DiagnosisReport::engineErrors(log), "");
    EXPECT_EQ(DiagnosisReport::engineErrors(log.mid(10)), "");
    // mid(16) drops the 10 characters of the error line and the 6 of one filler line. With the new
    // error line in front that makes 1 + 298 + 1 = 300 pieces, so the error is just within reach.
    EXPECT_EQ(DiagnosisReport::engineErrors("EROARE -1\n" + log.mid(16)), "-1 × 1");
}

class Report : public HomeTest {
protected:
    // A base that each test alters in the one or two fields it is about. It has no events and no
    // newer version, so those parts stay out of the report unless a test sets them.
    static DiagnosisReport::Facts facts() {
        DiagnosisReport::Facts f;
        f.build = "42";
        f.system = "Debian GNU/Linux 12";
        f.machine = "x86_64";
        f.outlookOpen = true;
        f.automation = AutomationAccess::allowed;
        f.schedule = "oprit";
        f.lastLabeling = "2026-03-10 08:00";
        f.exportLine = "niciun export";
        f.categories = 4;
        return f;
    }
    static QStringList lines(const DiagnosisReport::Facts& f) {
        return DiagnosisReport::build(f).split('\n');
    }
};

TEST_F(Report, TheFixedLinesInOrder) {
    // With no codes file and no engine log, their two sections are left out with their blank
    // lines, and the events heading is the last line.
    EXPECT_EQ(lines(facts()),
              (QStringList{"Dovane 3.4.1 (build 42)", "Debian GNU/Linux 12 · x86_64",
                           "Outlook negăsit · deschis · acces permis", "Program: oprit",
                           "Ultima marcare: 2026-03-10 08:00", "Ultimul export: niciun export",
                           "Categorii configurate: 4 (numele folderelor sunt omise)", "",
                           "Jurnal, ultimele evenimente:"}));
}

TEST_F(Report, UpdateNewOutlookAndAccess) {
    DiagnosisReport::Facts f = facts();
    f.updateLatest = "3.5.0";
    // This reason takes the place of the open or closed word, so outlookOpen has no effect on the
    // line. The new version gets a line of its own, which moves the schedule from index 3 to 4.
    f.skipReason = "new-outlook";
    f.outlookOpen = false;
    f.automation = AutomationAccess::denied;
    const QStringList l = lines(f);
    EXPECT_EQ(l[2],
              "Outlook negăsit · New Outlook (nu poate fi controlat) · acces REFUZAT de sistem");
    EXPECT_EQ(l[3], "Versiune nouă disponibilă: 3.5.0");
}

TEST_F(Report, TheNewest14EventsNewestFirst) {
    DiagnosisReport::Facts f = facts();
    for (int i = 0; i < 20; ++i) {
        // Events are added oldest first. The newest 14 are i = 6 to 19; 16 to 19 have no text,
        // which leaves 6 to 15, ten lines. The cut comes before the skipping, so older events do
        // not fill the gaps.
        const QString ts = QString("2026-03-%1 10:00").arg(i + 1, 2, 10, QChar('0'));
        // Four of the newest 14 are of a type the report leaves out.
        f.events << HistoryEvent(ts, i >= 16 ? "move" : "apply", QString::number(i), "");
    }
    const QStringList l = lines(f);
    const qsizetype head = l.indexOf("Jurnal, ultimele evenimente:");
    const QStringList events = l.mid(head + 1);
    ASSERT_EQ(events.size(), 10);
    EXPECT_EQ(events.first(), "  2026-03-16 10:00  marcare: 15 mesaje");
    EXPECT_EQ(events.last(), "  2026-03-07 10:00  marcare: 6 mesaje");
}

TEST_F(Report, CodesAndEngineErrorsWhenPresent) {
    ASSERT_TRUE(ErrorLog::note("DV-102", "not-running"));
    testing_support::writeFile(Paths::log(), "2026-03-10 10:00:00 EROARE -1728\n");
    const QStringList l = lines(facts());
    // Both sections close the report, so they are found by counting back from the end; the size
    // check keeps those indexes valid. The code is stamped when it is noted, so the test compares
    // only up to the bracket before the time.
    ASSERT_GE(l.size(), 4);
    EXPECT_EQ(l[l.size() - 4], "");
    EXPECT_TRUE(l[l.size() - 3].startsWith(
        "Coduri de eroare recente (cele mai noi primele): DV-102/not-running ("));
    EXPECT_EQ(l[l.size() - 2], "");
    EXPECT_EQ(l.last(), "Erori tehnice ale motorului (număr AppleScript × apariții): -1728 × 1");
}

// The whole report of a support folder with every kind of event, error codes and engine errors.
TEST_F(Report, GoldenReportOfAFixture) {
    DiagnosisReport::Facts f = facts();
    f.outlookOpen = false;
    f.automation = AutomationAccess::notAsked;
    f.updateLatest = "3.5.0";
    f.schedule = "Every hour (fișier mutat)";
    f.exportLine = "2026-03-08 12:00 · 4 mesaje · destinație: local · stare: verified Mar 8";
    // Sixteen events, of which the newest 14 are considered. The cleanup, purge, mystery and
    // canceled ones have no wording, so ten lines remain. The first export is named Documents but
    // lies under /Volumes, and it is the path that decides.
    const struct {
        const char* ts;
        const char* type;
        const char* a;
        const char* b;
        const char* c;
    } events[] = {
        {"2026-03-01 08:00", "apply", "99", "", ""}, // older than the newest 14
        {"2026-03-01 09:00", "scan", "50", "", ""},  // older than the newest 14
        {"2026-03-02 10:00", "apply", "12", "", ""},
        {"2026-03-02 11:00", "auto", "3", "", ""},
        {"2026-03-03 12:00", "scan", "40", "", ""},
        {"2026-03-03 13:00", "export", "9", "Documents", "/Volumes/USB/Dovane-Export_x/"},
        {"2026-03-04 14:00", "export", "7", "/x/iCloud Drive", ""},
        {"2026-03-04 15:00", "exportBad", "2", "OneDrive", "/home/ana/OneDrive - Firma/E/"},
        {"2026-03-05 16:00", "warn", "folder-gone", "Inbox/Secret", ""},
        {"2026-03-05 17:00", "warn", "two words", "", ""},
        {"2026-03-06 08:00", "cleanup", "30", "", ""},
        {"2026-03-06 09:00", "purge", "3", "1", ""},
        {"2026-03-07 10:00", "mystery", "1", "", ""},
        {"2026-03-07 11:00", "export", "5", "Local", "/media/ana/USB/E/"},
        {"2026-03-08 12:00", "export", "4", "Docs", "/home/ana/Documents/E/"},
        {"2026-03-09 13:00", "canceled", "scan", "", ""},
    };
    for (const auto& e : events)
        f.events << HistoryEvent(e.ts, e.type, e.a, e.b, e.c);
    // The file is oldest first and the report turns it round. The reason is optional: DV-304 has
    // none and is printed without the slash.
    testing_support::writeFile(Paths::codes(), "2026-03-08 09:00\tDV-102\tnot-running\n"
                                               "2026-03-09 10:00\tDV-304\n"
                                               "2026-03-09 11:00\tDV-115\tfolder-gone\n");
    // An error number need not be negative: 600 is counted too, and sorts last because the minus
    // sign comes before digits.
    testing_support::writeFile(Paths::log(), "2026-03-09 10:00:00 EROARE -1728 ceva\n"
                                             "2026-03-09 10:01:00 EROARE -10004\n"
                                             "2026-03-09 10:02:00 EROARE -1728: nu\n"
                                             "2026-03-09 10:03:00 EROARE 600\n");
    EXPECT_EQ(DiagnosisReport::build(f).toStdString(),
              "Dovane 3.4.1 (build 42)\n"
              "Debian GNU/Linux 12 · x86_64\n"
              "Outlook negăsit · închis · acces încă nesolicitat\n"
              "Versiune nouă disponibilă: 3.5.0\n"
              "Program: Every hour (fișier mutat)\n"
              "Ultima marcare: 2026-03-10 08:00\n"
              "Ultimul export: 2026-03-08 12:00 · 4 mesaje · destinație: local · stare: verified "
              "Mar 8\n"
              "Categorii configurate: 4 (numele folderelor sunt omise)\n"
              "\n"
              "Jurnal, ultimele evenimente:\n"
              "  2026-03-08 12:00  export: 4 mesaje, destinație: local\n"
              "  2026-03-07 11:00  export: 5 mesaje, destinație: volum extern sau de rețea\n"
              "  2026-03-05 17:00  avertisment DV-119: ?\n"
              "  2026-03-05 16:00  avertisment DV-115: folder-gone\n"
              "  2026-03-04 15:00  export incomplet: 2 mesaje\n"
              "  2026-03-04 14:00  export: 7 mesaje, destinație: iCloud Drive\n"
              "  2026-03-03 13:00  export: 9 mesaje, destinație: volum extern sau de rețea\n"
              "  2026-03-03 12:00  scanare: 40 variante\n"
              "  2026-03-02 11:00  marcare automată: 3 mesaje\n"
              "  2026-03-02 10:00  marcare: 12 mesaje\n"
              "\n"
              "Coduri de eroare recente (cele mai noi primele): DV-115/folder-gone (2026-03-09 "
              "11:00), DV-304 (2026-03-09 10:00), DV-102/not-running (2026-03-08 09:00)\n"
              "\n"
              "Erori tehnice ale motorului (număr AppleScript × apariții): -10004 × 1, -1728 × 2, "
              "600 × 1");
}

TEST_F(Report, PersonalDataIsScrubbed) {
    DiagnosisReport::Facts f = facts();
    // The address comes in through a field that build() otherwise prints as given, so the
    // scrubbing must also cover the facts and not just the logs.
    f.system = "Linux ana@example.com";
    const QString report = DiagnosisReport::build(f);
    EXPECT_FALSE(report.contains("ana@example.com"));
    EXPECT_TRUE(report.contains("[e-mail omis]"));
}

TEST(LogExportSummaries, KeepsExportLinesAfterTheStamp) {
    const QString stamp = "2026-03-10 10:00  "; // 18 characters
    // A line is kept when its text from character 18 on starts with one of the export forms. The
    // sixth line has its export at the start, so what is found at 18 does not match. The last is
    // shorter than a stamp and is judged from its beginning.
    const QStringList lines = {stamp + "export: 10 mesaje",
                               stamp + "export categorii: 2",
                               stamp + "export în pauză",
                               stamp + "export oprit",
                               stamp + "scan: 3",
                               "export: at the very start, longer than 18",
                               "export: short"};
    EXPECT_EQ(LogExport::exportSummaries(lines.join('\n')),
              QStringList(lines.mid(0, 4) + QStringList{"export: short"}).join('\n'));
}

TEST(LogExportSummaries, TheLast60) {
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << QString("2026-03-10 10:00  export: %1").arg(i);
    const QStringList kept = LogExport::exportSummaries(lines.join('\n')).split('\n');
    ASSERT_EQ(kept.size(), 60);
    EXPECT_EQ(kept.first(), lines[40]);
    EXPECT_EQ(kept.last(), lines[99]);
}

} // namespace
