import QtQuick
import Dovane.Ui

// The program's version under its name. Clicking it 4 or 5 times in a row turns on the
// advanced working mode, 8 to 10 times the pro one; nothing on the line shows that it listens.
Text {
    textFormat: Text.PlainText
    id: line

    objectName: "versionLine"
    text: about.versionLine
    font: Typo.sized(17, Font.Normal)
    color: Theme.mute
    Accessible.name: text

    AboutState {
        id: about
    }
    VersionGesture {
        objectName: "versionGesture"
        anchors.fill: parent
        model: Model
    }
}
