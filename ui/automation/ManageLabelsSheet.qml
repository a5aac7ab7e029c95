import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as C
import QtQuick.Templates as T
import Dovane.Ui

// The label management sheet, modal over the window while `shown`: the labels in use by
// account, renamed in place, merged or removed after a question. Every control is disabled
// while the engine works on a label. Closing it by any means reports `closing`.
Item {
    id: holder

    property bool shown: false
    // While the engine works on a label the sheet stays, disabled.
    property bool busy: false

    signal closing()

    onShownChanged: shown ? popup.open() : popup.close()
    Component.onCompleted: if (shown) popup.open()

    T.Popup {
        id: popup
        objectName: "manageLabelsSheet"
        parent: T.Overlay.overlay
        modal: true
        dim: true
        width: 580
        height: 440
        x: parent ? Math.round((parent.width - width) / 2) : 0
        y: parent ? Math.round((parent.height - height) / 2) : 0
        padding: 26
        focus: true
        closePolicy: holder.busy ? T.Popup.NoAutoClose : T.Popup.CloseOnEscape
        onClosed: holder.closing()

        background: Rectangle {
            radius: 12
            color: Theme.bg
            border.width: 1
            border.color: Theme.line
        }
        T.Overlay.modal: Rectangle {
            color: Qt.rgba(0, 0, 0, 0.25)
        }
        contentItem: Loader {
            active: popup.opened || popup.visible
            sourceComponent: ManageLabelsContent {}
        }
    }
}
