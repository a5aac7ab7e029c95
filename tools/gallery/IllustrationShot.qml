import QtQuick
import Dovane.Ui

// The illustrations as the screens show them: the envelope at rest and moving, the stamp, and
// the export flow towards each kind of destination.
Window {
    width: 920
    height: 500
    visible: true
    color: Theme.bg
    title: "Illustrations"

    Grid {
        anchors.centerIn: parent
        columns: 4
        spacing: 10

        NIconStill { width: 220; height: 220 }
        NIconAnimation { width: 220; height: 220 }
        StampAnimation { width: 220; height: 220 }
        Repeater {
            model: ["icloud", "network", "external", "documents", "custom"]
            ExportFlowAnimation {
                required property string modelData
                width: 220
                height: 220
                kind: modelData
            }
        }
    }
}
