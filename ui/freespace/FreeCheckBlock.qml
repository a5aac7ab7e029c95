import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The progress of one check: a spinner beside its label, a bar while a percentage is known
// (`pct` from 0; -1 for none) and a note under it.
ColumnLayout {
    id: block

    property string label
    property int pct: -1
    property string note

    spacing: 6

    RowLayout {
        spacing: 8
        Spinner {}
        EvenDigits {
            objectName: "checkLabel"
            Layout.fillWidth: true
            text: block.label
            font: Typo.sized(13, Font.Normal)
            color: Theme.mute
        }
    }
    AccentBar {
        objectName: "checkBar"
        visible: block.pct >= 0
        Layout.fillWidth: true
        value: block.pct
        to: 100
    }
    Text {
        textFormat: Text.PlainText
        objectName: "checkNote"
        Layout.fillWidth: true
        text: block.note
        font: Typo.sized(12, Font.Normal)
        color: Theme.mute
        wrapMode: Text.Wrap
    }
}
