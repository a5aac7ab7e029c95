import QtQuick
import Dovane.Ui

// A short text whose digits each take the width of the widest digit, so a changing number
// keeps its place and width.
Row {
    id: digits

    property string text
    property font font: Typo.body
    property color color: Theme.fg

    FontMetrics {
        id: metrics
        font: digits.font
    }
    // The widest of the ten digits in this font.
    readonly property real cell: {
        let widest = 0
        for (let d = 0; d < 10; ++d)
            widest = Math.max(widest, metrics.advanceWidth(String(d)))
        return Math.ceil(widest)
    }

    Repeater {
        model: digits.text.split("")

        PlainText {
            required property string modelData

            width: modelData >= "0" && modelData <= "9" ? digits.cell : implicitWidth
            horizontalAlignment: Text.AlignHCenter
            text: modelData
            font: digits.font
            color: digits.color
        }
    }
}
