import QtQuick
import QtQuick.Templates as T
import Dovane.Ui

// A small round icon button: grey at rest; under the pointer the icon turns to the text colour
// on a soft circle, or, for a button that destroys something (`danger`), to the error colour on
// a faint red one. The help text is its tooltip and its accessible name.
T.Button {
    id: control

    property string system
    property string help
    property bool danger: false
    // The pointer is over the button, written by the pointer area without easing.
    property bool hoverFlag: pointer.hovered

    hoverEnabled: false
    padding: 0
    implicitWidth: 30
    implicitHeight: 30
    Accessible.name: help
    HelpTip {
        text: control.help
        shown: control.hoverFlag
    }

    contentItem: Symbol {
        objectName: "icon"
        symbol: control.system
        size: 13
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: !control.hoverFlag ? Theme.mute : control.danger ? Theme.errText : Theme.fg
    }
    background: Rectangle {
        objectName: "circle"
        radius: width / 2
        color: !control.hoverFlag ? "transparent"
            : control.danger ? Theme.alpha(Theme.errText, 0.14) : Theme.soft
    }
    PointerArea {
        id: pointer
    }
    FocusRing {
        around: control
    }
}
