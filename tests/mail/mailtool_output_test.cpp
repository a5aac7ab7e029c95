// What dovane-mailtool prints when mail and file names are hostile: nothing that drives a
// terminal, and JSON that always parses.
#include "tests/mail/IndexTestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <string>

using index_testing::write;

namespace {

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

ToolRun mailtool(const QList<QByteArray>& args) {
    QStringList list;
    for (const QByteArray& a : args)
        list.append(QFile::decodeName(a));
    QProcess p;
    p.start(testing_support::buildDir() + "/bin/dovane-mailtool", list);
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput().toStdString(),
            p.readAllStandardError().toStdString()};
}

QByteArray bytes(const std::string& s) {
    return QByteArray(s.data(), qsizetype(s.size()));
}

// The bytes that make a terminal act: C0 controls but line feed and tab, DEL, and C1 controls.
bool drivesATerminal(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) return true;
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

class MailtoolOutput : public HomeTest {
protected:
    std::string dir = index_testing::base();
};

// A clipboard write (OSC 52), a window title and a clear screen in the subject, an attachment's
// name and the body, and a C1 CSI: the human output shows them as text.
TEST_F(MailtoolOutput, EscapeSequencesFromMailAreShownAsText) {
    const std::string file = dir + "/hostile.eml";
    write(file, "Subject: Hi \x1b]52;c;ZXZpbA==\x07 there\n"
                "From: =?utf-8?B?G10wO293bmVkBw==?= <a@b.example>\n"
                "Content-Type: multipart/mixed; boundary=B\n\n"
                "--B\nContent-Type: text/plain; charset=utf-8\n\n"
                "line one\n\x1b[2Jline\ttwo\r\xc2\x9b"
                "31m\n"
                "--B\nContent-Type: application/pdf; name=\"a\x1b]0;title\x07.pdf\"\n\nx\n--B--\n");
    const ToolRun parsed = mailtool({"parse", bytes(file)});
    EXPECT_EQ(parsed.status, 0);
    EXPECT_FALSE(drivesATerminal(parsed.out)) << parsed.out;
    for (const char* shown :
         {"Subject: Hi \\x1b]52;c;ZXZpbA==\\x07 there", "From: \\x1b]0;owned\\x07 <a@b.example>",
          "Attachment 0: a\\x1b]0;title\\x07.pdf (application/pdf",
          "line one\n\\x1b[2Jline\ttwo\n\\u009b31m"})
        EXPECT_NE(parsed.out.find(shown), std::string::npos) << shown << "\n" << parsed.out;

    // A file name is shown the same way when a command names it in an error.
    const std::string named = dir + "/\x1b]0;x\x07.eml";
    const ToolRun missing = mailtool({"parse", bytes(named)});
    EXPECT_EQ(missing.status, 1);
    EXPECT_FALSE(drivesATerminal(missing.err)) << missing.err;
    EXPECT_NE(missing.err.find("/\\x1b]0;x\\x07.eml: no such file"), std::string::npos)
        << missing.err;
}

// File names that are not UTF-8 and controls in mail text: every JSON line parses, and the
// texts read back are the mail's texts.
TEST_F(MailtoolOutput, JsonAlwaysParses) {
    const std::string root = index_testing::exportRoot();
    index_testing::Eml m;
    m.subject = "Sub \x1b[2J bell\x07 \xc2\x85 end";
    write(root + "/Acc/\xff\xfe.eml", m.text());
    write(root + "/Acc/ok.eml", m.text());
    const QByteArray qroot = bytes(root);
    const auto parses = [](const ToolRun& run) {
        QJsonParseError error{};
        const QJsonDocument doc =
            QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError)
            << error.errorString().toStdString() << "\n"
            << run.out;
        return doc;
    };
    const QJsonArray paths = parses(mailtool({"candidates", qroot})).object()["paths"].toArray();
    EXPECT_EQ(paths.size(), 2);
    EXPECT_TRUE(paths.contains(QStringLiteral("Acc/\uFFFD\uFFFD.eml")));

    ASSERT_EQ(mailtool({"index", qroot}).status, 0);
    for (const QList<QByteArray>& args :
         {QList<QByteArray>{"rows", qroot}, QList<QByteArray>{"search", qroot, "bell"}}) {
        const QJsonArray list = parses(mailtool(args)).array();
        ASSERT_EQ(list.size(), 2) << args.join(' ').toStdString();
        for (const QJsonValue& row : list)
            EXPECT_EQ(row["subject"].toString().toStdString(), m.subject);
    }
    const QJsonObject message =
        parses(mailtool({"parse", "--json", bytes(root + "/Acc/ok.eml")})).object();
    EXPECT_EQ(message["subject"].toString().toStdString(), m.subject);
    EXPECT_EQ(message["skippedParts"].toInt(), 0);
}

} // namespace
