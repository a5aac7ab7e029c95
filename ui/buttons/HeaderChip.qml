import QtQuick
import QtQuick.Templates as T
import Dovane.Ui

// A chip of a tab's header: its title alone, semibold in the text colour while selected, muted
// otherwise. The whole 44-high frame takes the click; the pointer dims it.
T.AbstractButton {
    id: chip

    property bool selected: false

    padding: 0
    implicitWidth: label.implicitWidth
    implicitHeight: 44
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.selected: selected

    contentItem: Text {
        id: label
        text: chip.text
        font: Typo.sized(14, chip.selected ? Font.DemiBold : Font.Normal)
        color: chip.selected ? Theme.fg : Theme.mute
        verticalAlignment: Text.AlignVCenter
    }
    ClickFeel {
        grow: 1
        dim: true
    }
}
