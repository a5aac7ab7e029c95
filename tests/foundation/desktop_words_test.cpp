// The program speaks of this desktop: no shown text names another desktop's file manager,
// system, settings or keys, or calls the computer a Mac. The local account keeps the name its
// mail client gives it ("On this Mac"), and the engine's own name for it is no shown text.
#include "foundation/Texts.h"
#include "tests/support/TestHome.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QRegularExpression& otherDesktop() {
    static const QRegularExpression words(
        QStringLiteral(R"(\bFinder\b|\bmacOS\b|System Settings|\x{2318}|\\u2318|\bMac\b)"));
    return words;
}

TEST(DesktopWords, NoTextOfTheTableNamesAnotherDesktop) {
    for (const Texts::Entry& e : Texts::entries()) {
        if (e.key == QLatin1String("acc.local")) continue;
        EXPECT_FALSE(otherDesktop().match(e.text).hasMatch())
            << e.key.toStdString() << ": " << e.text.toStdString();
    }
    EXPECT_EQ(STR().value("acc.local"), "On this Mac");
}

// The literals of the screens, the panels and the program's own files; the Romanian log lines
// stay as they are.
TEST(DesktopWords, NoLiteralOfTheSourcesNamesAnotherDesktop) {
    const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    int files = 0;
    for (const char* folder : {"/app", "/archive", "/engine", "/export", "/foundation",
                               "/freespace", "/model", "/platform", "/ui"}) {
        QDirIterator it(testing_support::sourceDir() + folder, {"*.qml", "*.cpp", "*.h"},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            ++files;
            int number = 0;
            while (!file.atEnd()) {
                const QString line = QString::fromUtf8(file.readLine());
                ++number;
                if (line.contains(QLatin1String("Log::"))) continue;
                for (const auto& m : literal.globalMatch(line)) {
                    const QString text = m.captured(1).remove(QStringLiteral("Pe acest Mac"));
                    EXPECT_FALSE(otherDesktop().match(text).hasMatch())
                        << file.fileName().toStdString() << ":" << number << ": "
                        << m.captured(1).toStdString();
                }
            }
        }
    }
    EXPECT_GT(files, 100);
}

} // namespace
