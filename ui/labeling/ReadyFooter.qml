import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The scan result's bottom line: the new labels, the reassurance, the dry run outside the
// standard mode, and the apply button, which asks for confirmation.
RowLayout {
    id: footer

    spacing: 16

    ApplyState {
        id: applyState
        model: Model
    }
    ReadyState {
        id: readyState
        model: Model
    }

    Column {
        spacing: 2
        PlainText {
            objectName: "newLabels"
            text: applyState.newLabels
            font: Typo.sized(13, Font.Normal)
            color: Theme.mute
        }
        PlainText {
            text: Model.t("ready.safe")
            font: Typo.sized(13, Font.Normal)
            color: Theme.mute
        }
    }
    Item {
        Layout.fillWidth: true
    }
    TextLink {
        objectName: "simulateLink"
        visible: readyState.mode !== "standard"
        text: Model.t("adv.simulate")
        color: Theme.accent
        size: 15
        onClicked: Model.labeling.startSimulation()
    }
    PrimaryPill {
        objectName: "applyButton"
        text: applyState.applyTitle
        enabled: applyState.canApply
        onClicked: Model.labeling.askApplyLabels()
    }
}
