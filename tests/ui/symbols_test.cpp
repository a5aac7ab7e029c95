/*
 * Checks the map from symbol names to glyphs against two outside sources: the installed icon font
 * and the QML files of the source tree. For the font, each entry's code point must give the same
 * glyph that the font draws when its material name is typed out as a ligature. For the QML files,
 * a line by line scan collects the names in use and looks each one up in the map.
 */
#include "tests/support/TestHome.h"
#include "ui/theme/FontFiles.h"
#include "ui/theme/SymbolMap.h"

#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// The glyphs the font itself draws for `text` with its ligatures applied.
QList<quint32> shaped(const QString& family, const QString& text) {
    QFont font(family);
    font.setPixelSize(24);
    QTextLayout layout(text, font);
    // Glyph runs exist only once a line has been laid out between beginLayout() and endLayout(),
    // so this order is required. If no ligature applied, the result would hold a glyph for each
    // letter instead of one for the word.
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<quint32> glyphs;
    for (const QGlyphRun& run : layout.glyphRuns())
        glyphs += run.glyphIndexes();
    return glyphs;
}

TEST(SymbolMap, EveryCodePointIsTheGlyphOfItsMaterialName) {
    const QString file = FontFiles::symbols().toLocalFile();
    ASSERT_FALSE(file.isEmpty()) << "fonts-material-design-icons-iconfont is not installed";
    // Registering the font makes its family known to QFont, which shaped() relies on. The result
    // is -1 when the file cannot be loaded.
    const int id = QFontDatabase::addApplicationFont(file);
    ASSERT_GE(id, 0);
    const QString family = QFontDatabase::applicationFontFamilies(id).value(0);
    // Reads the same file directly, so its glyph indexes can be compared with those from shaped().
    const QRawFont raw(file, 24);
    ASSERT_TRUE(raw.isValid());

    for (const SymbolMap::Entry& e : SymbolMap::entries()) {
        const QString name = QString::fromUtf16(e.name);
        const QList<quint32> byCodePoint = raw.glyphIndexesForString(SymbolMap::glyph(name));
        // Guards the [0] below, and also fails for a name that maps to more than one character.
        ASSERT_EQ(byCodePoint.size(), 1) << name.toStdString();
        // Glyph 0 is the font's own mark for a missing character.
        EXPECT_NE(byCodePoint[0], 0u) << name.toStdString() << " has no glyph";
        EXPECT_EQ(shaped(family, QString::fromUtf16(e.material)), byCodePoint)
            << name.toStdString() << " is not " << QString::fromUtf16(e.material).toStdString();
    }
}

TEST(SymbolMap, UnknownNamesHaveNoGlyph) {
    EXPECT_TRUE(SymbolMap::glyph(u"no.such.symbol").isEmpty());
    EXPECT_TRUE(SymbolMap::glyph(u"").isEmpty());
    EXPECT_EQ(SymbolMap::glyph(u"chevron.down"), QString(QChar(0xE5CF)));
}

// Symbol names appear in QML as `symbol: ...` or `Symbols.glyph(...)`; every string literal on
// such a line must be a name of the map.
TEST(SymbolMap, EveryNameTheScreensUseIsMapped) {
    const QRegularExpression use(QStringLiteral(R"(\bsymbol\s*:|Symbols\.glyph\s*\()"));
    // The delimiter "re" is needed because the pattern itself contains a parenthesis followed by a
    // quote, which would end a plain raw string.
    const QRegularExpression literal(QStringLiteral(R"re("([^"\\]*)")re"));
    // Gathers the names met, so that the checks at the end fail if the scan matched nothing.
    // Without them an empty scan would pass.
    QStringList used;
    for (const char* folder : {"/ui", "/tools/gallery"}) {
        QDirIterator it(testing_support::sourceDir() + QLatin1String(folder),
                        {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
            for (const QString& line : lines) {
                if (!use.match(line).hasMatch()) continue;
                for (auto m = literal.globalMatch(line); m.hasNext();) {
                    const QString name = m.next().captured(1);
                    EXPECT_FALSE(SymbolMap::glyph(name).isEmpty())
                        << "\"" << name.toStdString() << "\" in " << file.fileName().toStdString();
                    used << name;
                }
            }
        }
    }
    // The scan sees names chosen by an expression too (the banner's two symbols).
    EXPECT_TRUE(used.contains(QStringLiteral("xmark.octagon.fill")));
    EXPECT_TRUE(used.contains(QStringLiteral("exclamationmark.triangle.fill")));
}

} // namespace
