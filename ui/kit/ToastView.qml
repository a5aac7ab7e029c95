import QtQuick
import Dovane.Ui

// A short transient message: the window's colours swapped, on a capsule. Hidden from assistive
// technologies, which hear the text from the model.
Rectangle {
    id: toast

    property string text

    implicitWidth: label.implicitWidth + 36
    implicitHeight: label.implicitHeight + 20
    radius: height / 2
    color: Theme.fg
    Accessible.ignored: true

    PlainText {
        id: label
        anchors.centerIn: parent
        text: toast.text
        font: Typo.sized(14, Font.Medium)
        color: Theme.bg
    }
}
