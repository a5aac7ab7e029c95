import QtQuick
import Dovane.Ui

// A navigation-bar button drawn for its NavBtn: red under the pointer when dangerous, else the
// large button of its kind. A main, safe one also answers the Return key while its window is in
// front.
Loader {
    id: slot

    property NavBtn navBtn

    sourceComponent: navBtn && navBtn.danger ? redButton : bigButton

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: slot.navBtn !== null && slot.navBtn.takesReturn && slot.navBtn.enabled
        onActivated: slot.navBtn.run()
    }

    Component {
        id: redButton
        HoverRedButton {
            text: slot.navBtn ? slot.navBtn.title : ""
            enabled: slot.navBtn ? slot.navBtn.enabled : false
            onClicked: slot.navBtn.run()
        }
    }
    Component {
        id: bigButton
        BigButton {
            text: slot.navBtn ? slot.navBtn.title : ""
            kind: slot.navBtn ? slot.navBtn.kind : BigButton.Secondary
            enabled: slot.navBtn ? slot.navBtn.enabled : false
            onClicked: slot.navBtn.run()
        }
    }
}
