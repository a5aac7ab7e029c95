import QtQuick
import Dovane.Ui

// A navigation-bar button drawn for its NavBtn: red under the pointer when dangerous, else the
// large button of its kind. A main, safe one also answers the Return key while its window is in
// front.
Loader {
    id: slot

    property NavBtn spec

    sourceComponent: spec && spec.danger ? redButton : bigButton

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: slot.spec !== null && slot.spec.takesReturn && slot.spec.enabled
        onActivated: slot.spec.run()
    }

    Component {
        id: redButton
        HoverRedButton {
            text: slot.spec ? slot.spec.title : ""
            enabled: slot.spec ? slot.spec.enabled : false
            onClicked: slot.spec.run()
        }
    }
    Component {
        id: bigButton
        BigButton {
            text: slot.spec ? slot.spec.title : ""
            kind: slot.spec ? slot.spec.kind : BigButton.Secondary
            enabled: slot.spec ? slot.spec.enabled : false
            onClicked: slot.spec.run()
        }
    }
}
