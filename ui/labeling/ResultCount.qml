import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// One number cell of the result table, at its column's width, digits of equal width; `strong`
// is the success look of messages labeled now.
PlainText {
    property int columnWidth
    property bool strong: false

    Layout.preferredWidth: columnWidth
    horizontalAlignment: Text.AlignRight
    font.family: Typo.family
    font.pixelSize: 14
    font.weight: strong ? Font.DemiBold : Font.Normal
    color: strong ? Theme.okText : Theme.mute
    maximumLineCount: 1
}
