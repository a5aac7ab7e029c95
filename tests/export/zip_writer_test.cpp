// The archive of an export folder, read back by tools that follow the zip format: Python's
// zipfile and unzip. Names in any script arrive as written; the folder's content byte for byte.
#include "export/Exporter.h"
#include "export/ZipWriter.h"
#include "platform/ChildProcess.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <unistd.h>

using testing_support::baseDir;
using testing_support::writeFile;

namespace {

// Lists an archive as Python's zipfile reads it: per entry its name, whether the UTF-8 flag is
// set, whether it is a link, and its content as Latin-1 text (so every byte comes back).
const char* const kListing = R"(
import json, stat, sys, zipfile
out = []
with zipfile.ZipFile(sys.argv[1]) as z:
    for i in z.infolist():
        out.append({"name": i.filename, "utf8": bool(i.flag_bits & 0x800),
                    "link": stat.S_ISLNK(i.external_attr >> 16),
                    "data": z.read(i).decode("latin-1")})
print(json.dumps(out))
)";

struct Entry {
    bool utf8 = false;
    bool link = false;
    QByteArray data;
};

// The entries of `zip` by name, as zipfile reads them; empty when it cannot read the archive.
QMap<QString, Entry> readByPython(const QString& zip) {
    platform::ChildProcess python({QStringLiteral("/usr/bin/python3"),
                                   {QStringLiteral("-c"), QString::fromLatin1(kListing), zip},
                                   std::nullopt});
    QMap<QString, Entry> out;
    if (!python.start()) return out;
    const QByteArray listing = python.readAllOutput();
    python.wait();
    if (python.terminationStatus() != 0) return out;
    for (const QJsonValue v : QJsonDocument::fromJson(listing).array()) {
        const QJsonObject o = v.toObject();
        out.insert(o["name"].toString(),
                   {o["utf8"].toBool(), o["link"].toBool(), o["data"].toString().toLatin1()});
    }
    return out;
}

class ZipWriterTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        top_ = baseDir() + "/Dovane-Export_2026-03-10_0900";
    }
    void put(const QString& relative, const QByteArray& data) {
        QDir().mkpath(QFileInfo(top_ + u'/' + relative).path());
        writeFile(top_ + u'/' + relative, data);
    }
    bool pack(const QStringList& leftOut = {}) {
        return ZipWriter::pack(baseDir(), QFileInfo(top_).fileName(), leftOut, zip_);
    }
    QString name(const QString& relative) const {
        return QFileInfo(top_).fileName() + u'/' + relative;
    }

    QString top_;
    QString zip_ = baseDir() + "/out.zip";
};

TEST_F(ZipWriterTest, NamesInEveryScriptReadBackAsWrittenWithTheirBytes) {
    // Latin with diacritics, Cyrillic, CJK, and plain ASCII, as folders and as files.
    const QStringList paths{"Lucru/Ofertă acceptată/1.eml", "Работа/Входящие/Письмо.eml",
                            "仕事/受信トレイ/報告.eml", "Lucru/Inbox/2.eml", "MANIFEST.csv"};
    QMap<QString, QByteArray> content;
    for (int i = 0; i < paths.size(); ++i) {
        // Every byte value, so nothing is changed on the way in or out.
        QByteArray data = "Subject: " + paths[i].toUtf8() + "\r\n\r\n";
        for (int b = 0; b < 256; ++b)
            data.append(char(b));
        data.append(QByteArray(i * 7000, char('a' + i)));
        content.insert(paths[i], data);
        put(paths[i], data);
    }
    ASSERT_TRUE(pack());

    const QMap<QString, Entry> read = readByPython(zip_);
    ASSERT_FALSE(read.isEmpty());
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(read.contains(name(path)));
        EXPECT_EQ(read[name(path)].data, content[path]);
        // Marked as UTF-8 exactly when the name is not plain ASCII.
        bool ascii = true;
        for (const QChar c : path)
            ascii = ascii && c.unicode() < 0x80;
        EXPECT_EQ(read[name(path)].utf8, !ascii);
    }
    // The folder is the archive's top entry, and every folder has its own.
    for (const QString& folder : {QString(), QStringLiteral("Работа/"),
                                  QStringLiteral("仕事/受信トレイ/"), QStringLiteral("Lucru/")})
        EXPECT_TRUE(read.contains(name(folder))) << folder.toStdString();
    EXPECT_EQ(read.size(), paths.size() + 8);

    // unzip tests it whole, and lists the names as written too.
    EXPECT_EQ(Exporter::run("/usr/bin/unzip", {"-tq", zip_}), 0);
    platform::ChildProcess unzip({"/usr/bin/unzip", {"-Z1", zip_}, std::nullopt});
    ASSERT_TRUE(unzip.start());
    const QStringList listed = QString::fromUtf8(unzip.readAllOutput()).split(u'\n');
    unzip.wait();
    for (const QString& path : paths)
        EXPECT_TRUE(listed.contains(name(path))) << path.toStdString();
}

TEST_F(ZipWriterTest, LeavesOutTheNamedTopEntriesAndKeepsLinksAsLinks) {
    put("MANIFEST.csv", "path\n");
    put("MANIFEST-META.csv", "meta\n");
    put(".dovane-registry.tsv", "side\n");
    put(".dovane-parts/x.eml", "side\n");
    put("A/.dovane-kept.eml", "deeper: not a side file\n");
    put("A/1.eml", "one\n");
    ASSERT_EQ(QFile::link("1.eml", top_ + "/A/link.eml"), true);

    ASSERT_TRUE(pack({".dovane-*", "MANIFEST-META.csv"}));
    const QMap<QString, Entry> read = readByPython(zip_);
    EXPECT_EQ(read.keys(),
              (QStringList{name(""), name("A/"), name("A/.dovane-kept.eml"), name("A/1.eml"),
                           name("A/link.eml"), name("MANIFEST.csv")}));
    EXPECT_TRUE(read[name("A/link.eml")].link);
    EXPECT_EQ(read[name("A/link.eml")].data, "1.eml");
    EXPECT_FALSE(read[name("A/1.eml")].link);
    EXPECT_EQ(Exporter::run("/usr/bin/unzip", {"-tq", zip_}), 0);
}

TEST_F(ZipWriterTest, FailsWithoutLeavingAnArchive) {
    put("A/1.eml", "one\n");
    // An existing file is never added to or replaced.
    writeFile(zip_, "earlier");
    QString error;
    EXPECT_FALSE(ZipWriter::pack(baseDir(), QFileInfo(top_).fileName(), {}, zip_, &error));
    EXPECT_FALSE(error.isEmpty());
    QFile earlier(zip_);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "earlier");
    earlier.close();
    QFile::remove(zip_);

    // A folder that is not there, a file where the folder should be, an unreadable file.
    EXPECT_FALSE(ZipWriter::pack(baseDir(), "missing", {}, zip_));
    EXPECT_FALSE(QFileInfo::exists(zip_));
    writeFile(baseDir() + "/plain", "x");
    EXPECT_FALSE(ZipWriter::pack(baseDir(), "plain", {}, zip_));
    EXPECT_FALSE(QFileInfo::exists(zip_));
    if (getuid() != 0) { // root reads every file
        QFile::setPermissions(top_ + "/A/1.eml", QFileDevice::WriteOwner);
        EXPECT_FALSE(ZipWriter::pack(baseDir(), QFileInfo(top_).fileName(), {}, zip_));
        EXPECT_FALSE(QFileInfo::exists(zip_));
    }
}

// What a pack cut short leaves beside the archive goes; look-alikes, links and what holds other
// data stay.
TEST_F(ZipWriterTest, RemovesOnlyWhatAnUnfinishedPackLeft) {
    writeFile(zip_, "the archive, made but not yet tested");
    writeFile(zip_ + ".a1B2c3", "the whole archive, not yet named");
    writeFile(zip_ + ".x9y8z7", "another attempt's");
    const QStringList kept{zip_ + ".a1B2c",
                           zip_ + ".a1B2c3d",
                           zip_ + ".a1B-c3",
                           zip_ + "X.a1B2c3",
                           baseDir() + "/other.zip.a1B2c3",
                           zip_ + ".folder1"};
    for (const QString& path : kept.mid(0, 5))
        writeFile(path, "not ours");
    QDir().mkpath(kept.last());
    const QString target = baseDir() + "/target";
    writeFile(target, "elsewhere");
    ASSERT_TRUE(QFile::link(target, zip_ + ".link12"));

    EXPECT_EQ(ZipWriter::removeUnfinished(zip_), 3);
    EXPECT_FALSE(QFileInfo::exists(zip_));
    EXPECT_FALSE(QFileInfo::exists(zip_ + ".a1B2c3"));
    EXPECT_FALSE(QFileInfo::exists(zip_ + ".x9y8z7"));
    for (const QString& path : kept)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFileInfo(zip_ + ".link12").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(ZipWriter::removeUnfinished(zip_), 0);
}

} // namespace
