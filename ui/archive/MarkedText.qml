import QtQuick
import Dovane.Ui

// A text from mail with the search words marked, in at most `lines` lines. Without a hit it is
// plain text, cut at the end; with hits it is the escaped rich text of the marks, clipped.
Text {
    id: marked

    required property ArchiveView archive
    property string plain
    property var terms: []
    property int lines: 1

    readonly property string rich: archive.marked(plain, terms)

    text: rich.length > 0 ? rich : plain
    textFormat: rich.length > 0 ? Text.RichText : Text.PlainText
    wrapMode: lines > 1 ? Text.Wrap : Text.NoWrap
    maximumLineCount: lines
    elide: Text.ElideRight
    clip: rich.length > 0
    height: Math.min(implicitHeight, lines * fontInfo.pixelSize * 1.3 + 1)
}
