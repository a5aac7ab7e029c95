import QtQuick
import Dovane.Ui

// The illustration of the progress screen, 300 by 300: "envelope", "stamps", or "export-" and
// the destination's kind.
Item {
    id: art

    property string anim: "envelope"

    implicitWidth: 300
    implicitHeight: 300

    Loader {
        anchors.fill: parent
        sourceComponent: art.anim === "stamps" ? stamps
                         : art.anim.startsWith("export-") ? flow : envelope
    }
    Component {
        id: envelope
        NIconAnimation {}
    }
    Component {
        id: stamps
        StampAnimation {}
    }
    Component {
        id: flow
        ExportFlowAnimation {
            kind: art.anim.slice("export-".length)
        }
    }
}
