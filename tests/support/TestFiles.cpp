/*
 * Creates, empties and removes the tests' temporary folder, and reads and writes files for them.
 * One static pointer holds that folder. It is null until initBase runs, so baseDir and clearBase
 * must come after it.
 */
#include "tests/support/TestHome.h"

#include "tests/support/BuildTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <ctime>

namespace testing_support {
namespace {

QTemporaryDir*& baseHolder() {
    static QTemporaryDir* dir = nullptr;
    return dir;
}

} // namespace

void initBase() {
    // Stamps are compared in one fixed zone that has summer time.
    ::setenv("TZ", "Europe/Bucharest", 1);
    ::tzset();
    baseHolder() = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/dovane-test-XXXXXX"));
    ::setenv("DOVANE_HOME", QFile::encodeName(baseHolder()->path()).constData(), 1);
    // No destructor runs for what a static pointer points to; deleting the object here removes the
    // folder.
    std::atexit([] { delete baseHolder(); });
}

QString buildDir() {
    return QString::fromUtf8(buildTree());
}

QString sourceDir() {
    return QString::fromUtf8(sourceTree());
}

QString baseDir() {
    return baseHolder()->path();
}

void clearBase() {
    QDir base(baseDir());
    for (const QFileInfo& entry : base.entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                     QDir::System | QDir::NoDotAndDotDot)) {
        // isDir follows links, so a link to a folder is removed as a file and its target keeps its
        // contents.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

void writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(data), data.size());
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads the same as an empty one.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

} // namespace testing_support
