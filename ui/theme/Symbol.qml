import QtQuick
import Dovane.Ui

// One symbol of the map, drawn as text: colour and size follow like a text's.
PlainText {
    property string symbol
    property real size: 13

    text: Symbols.glyph(symbol)
    font.family: Typo.symbolFamily
    font.pixelSize: size
    color: Theme.fg
    renderType: Text.QtRendering
    Accessible.ignored: true
}
