import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// A determinate progress bar: a 6-high capsule filled as far as the smoothed value (never less
// than a round dot), and under it the whole percentage and the item in work, cut in the middle
// when too long. It draws what it is given and owns nothing.
ColumnLayout {
    id: block

    property SmoothValue value
    property string label
    // The whole percentage written; a screen whose label counts messages gives the count's own,
    // so the two never disagree while the bar catches up.
    property int percent: value ? value.percent : 0

    spacing: 12

    Rectangle {
        objectName: "track"
        Layout.fillWidth: true
        implicitHeight: 6
        radius: 3
        color: Theme.line

        Rectangle {
            objectName: "fill"
            height: 6
            width: Math.max(parent.width * (block.value ? block.value.shown : 0), 6)
            radius: 3
            color: Theme.accent
        }
    }
    RowLayout {
        objectName: "line"
        Layout.fillWidth: true
        // however narrow the block, the bar keeps its width and the line overflows
        Layout.minimumWidth: 0
        spacing: 0
        Accessible.role: Accessible.StaticText
        Accessible.name: ProgressTexts.barLine(block.percent, block.label)

        EvenDigits {
            objectName: "percent"
            text: block.percent + "%"
            font: Typo.sized(14, Font.Normal)
            color: Theme.mute
        }
        PlainText {
            objectName: "label"
            Layout.fillWidth: true
            // two blanks after the percentage, kept as text so they belong to the line
            text: "  " + ProgressTexts.place(block.label)
            font: Typo.sized(14, Font.Normal)
            color: Theme.mute
            maximumLineCount: 1
            elide: Text.ElideMiddle
        }
    }
}
