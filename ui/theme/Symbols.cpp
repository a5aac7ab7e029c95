/*
 * Gives QML the symbol map's lookups and reports unknown names.
 */
#include "ui/theme/Symbols.h"

#include "ui/theme/SymbolMap.h"

#include <QDebug>

QString Symbols::glyph(const QString& name) {
    QString text = SymbolMap::glyph(name);
    // An empty name also gives empty text, but counts as no symbol wanted and stays silent.
    if (text.isEmpty() && !name.isEmpty()) qWarning() << "no symbol named" << name;
    return text;
}

QStringList Symbols::names() {
    QStringList out;
    for (const SymbolMap::Entry& e : SymbolMap::entries())
        out << QString::fromUtf16(e.name);
    return out;
}
