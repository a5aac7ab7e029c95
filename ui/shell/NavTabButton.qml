import QtQuick
import QtQuick.Templates as T
import Dovane.Ui

// One tab of the top bar: its title, 32 high, bold and bright when active. The pointing hand and
// the hover flag work on disabled tabs too, but a disabled tab keeps its muted colour; while the
// tabs are disabled, all but the active one fade to 55 %.
T.AbstractButton {
    id: tab

    property bool active: false
    property bool hoverFlag: pointer.hovered
    // the key of the pill slot this button is
    property string pillKey

    implicitWidth: label.implicitWidth + 32
    implicitHeight: 32
    opacity: !active && !enabled ? 0.55 : 1
    Accessible.role: Accessible.PageTab
    Accessible.selected: active

    contentItem: PlainText {
        id: label
        text: tab.text
        font.family: Typo.family
        // 13.5 rounded up: Qt pixel sizes are whole numbers
        font.pixelSize: 14
        font.weight: tab.active ? Font.DemiBold : Font.Normal
        color: tab.active || (tab.hoverFlag && tab.enabled) ? Theme.fg : Theme.mute
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        // keyed on `active`: hover changes the colour at once
        Behavior on color {
            enabled: tab.activeChanging
            ColorAnimation {
                duration: Motion.text
                easing.type: Easing.OutCubic
            }
        }
    }
    // true only for the moment `active` changes, so the title eases then and only then
    property bool activeChanging: false
    onActiveChanged: {
        activeChanging = true
        Qt.callLater(() => tab.activeChanging = false)
    }

    PointerArea {
        id: pointer
    }
    FocusRing {
        around: tab
    }
}
