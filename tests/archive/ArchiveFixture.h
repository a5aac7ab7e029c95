#pragma once
// An archive model over export folders written by the test: real message files, a real
// MANIFEST.csv and the real index in the test's base folder.
#include "archive/ArchiveModel.h"
#include "platform/OffMain.h"
#include "tests/mail/IndexTestSupport.h"
#include "tests/support/EventWait.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <memory>

inline void PrintTo(const ArchiveFolderNode& n, std::ostream* os) {
    *os << "{" << n.path.toStdString() << ", " << n.name.toStdString() << ", depth " << n.depth
        << ", " << n.count << (n.hasChildren ? ", children}" : "}");
}

namespace archive_testing {

using index_testing::Eml;

// A local time of the test's zone, and its seconds since 1970.
inline QDateTime at(int year, int month, int day, int hour = 0, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}
inline double secs(const QDateTime& t) {
    return double(t.toSecsSinceEpoch());
}

// One message of an export: its path inside the export and its text.
struct Message {
    QString path;
    Eml eml;
};

// A message of `folder` named by its number, with a subject and a Date header.
inline Message message(const QString& folder, int n, const std::string& subject,
                       const std::string& date = "Tue, 3 Mar 2020 14:05:09 +0200") {
    Message m{folder + QStringLiteral("/%1.eml").arg(n, 5, 10, QChar(u'0')), {}};
    m.eml.subject = subject;
    m.eml.date = date;
    return m;
}

// `count` messages in `folder`, numbered from `first`, one minute apart going back from `newest`
// (a Date header), each with `subject` and its number.
inline QList<Message>
messages(const QString& folder, int count, const std::string& subject, int first = 0,
         const QDateTime& newest = QDateTime(QDate(2024, 5, 6), QTime(12, 0))) {
    QList<Message> out;
    for (int i = first; i < first + count; ++i) {
        const QString date = QLocale::c().toString(newest.addSecs(-60 * (i - first)),
                                                   QStringLiteral("ddd, d MMM yyyy HH:mm:ss"));
        out.append(
            message(folder, i, subject + " " + std::to_string(i), date.toStdString() + " +0300"));
    }
    return out;
}

// The root (ending with "/") of an export folder under the base folder.
inline QString exportRoot(const QString& name) {
    return testing_support::baseDir() + QStringLiteral("/exports/") + name + u'/';
}

// Writes the messages and, unless `manifest` is false, a MANIFEST.csv naming them.
inline QString writeExport(const QString& name, const QList<Message>& list, bool manifest = true) {
    const QString root = exportRoot(name);
    QDir().mkpath(root);
    QByteArray rows = "path,bytes,sha256,message_id\n";
    for (const Message& m : list) {
        const std::string text = m.eml.text();
        testing_support::writeFile(root + m.path, QByteArray::fromStdString(text));
        rows += m.path.toUtf8() + ',' + QByteArray::number(qsizetype(text.size())) + ",-,-\n";
    }
    if (manifest) testing_support::writeFile(root + QStringLiteral("MANIFEST.csv"), rows);
    return root;
}

inline QStringList paths(const QList<MailIndex::Row>& rows) {
    QStringList out;
    for (const MailIndex::Row& r : rows)
        out.append(QString::fromStdString(r.path));
    return out;
}

// A test with a fresh base folder and an archive model, which is gone (its work ended) before
// the next test.
class ArchiveTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        model = std::make_unique<ArchiveModel>();
    }
    void TearDown() override {
        model.reset();
        EXPECT_TRUE(platform::waitForWorkers(std::chrono::seconds(60)));
        QCoreApplication::processEvents();
    }

    // Nothing of the model is under way: no build, no search, no page.
    bool idle() const {
        return !model->indexing() && !model->searching() && (!model->current() || model->stats());
    }

    // Opens the export at `root` as the window does and waits until it is indexed and listed.
    void open(const QString& root, const std::optional<QString>& query = std::nullopt) {
        model->prepare(root, query);
        const QString shown = root.endsWith(u'/') ? root : root + u'/';
        ASSERT_TRUE(testing_support::waitUntil(
            [&] { return model->current() && model->current()->root == shown && idle(); }));
    }

    // Runs a new search for `text` and waits for its first page.
    void search(const QString& text) {
        model->setQuery(text);
        model->reload();
        ASSERT_TRUE(testing_support::waitUntil([&] { return !model->searching(); }));
    }

    std::unique_ptr<ArchiveModel> model;
};

} // namespace archive_testing
