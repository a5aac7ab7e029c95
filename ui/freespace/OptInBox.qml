import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// One opt-in of the pick column (`kind` "exchange" or "purgeOther"): its check box, which asks
// before it turns on, and its note.
ColumnLayout {
    id: box

    property alias kind: optIn.kind

    spacing: 4

    OptInState {
        id: optIn
        model: Model
    }

    TickBox {
        objectName: "optInBox"
        Layout.fillWidth: true
        wrap: true
        tick: optIn.on
        text: optIn.toggleText
        font: Typo.sized(14, Font.Normal)
        onTickRequested: on => optIn.set(on)
    }
    Text {
        textFormat: Text.PlainText
        objectName: "optInNote"
        Layout.fillWidth: true
        text: optIn.note
        font: Typo.sized(12, Font.Normal)
        color: Theme.mute
        wrapMode: Text.Wrap
    }
}
