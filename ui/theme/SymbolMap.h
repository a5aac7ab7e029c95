#pragma once
#include <QString>
#include <QStringView>
#include <span>

// The symbol names the screens use ("chevron.down", "xmark.octagon.fill", ...) and the Material
// Icons glyph drawn for each, as text so that colour and size follow the text's.
namespace SymbolMap {

struct Entry {
    const char16_t* name;     // the name screens use
    const char16_t* material; // the Material Icons name of the glyph
    char32_t codePoint;       // that glyph's code point in the Material Icons font
};

std::span<const Entry> entries();

// The glyph's text; empty for a name outside the map.
QString glyph(QStringView name);

} // namespace SymbolMap
