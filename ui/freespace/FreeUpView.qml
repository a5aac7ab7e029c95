import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The free-up flow: the off card while deleting is off, else the view of the flow's stage. The
// consent box and the open state of the folder tree live here, as long as the view.
ColumnLayout {
    id: view

    objectName: "FreeUpView"

    property bool ack: false

    spacing: 0

    FreeFlowState {
        id: flowState
        objectName: "flowState"
        model: Model
    }
    FreeTreeState {
        id: treeState
        objectName: "treeState"
        model: Model
    }
    FreeRunState {
        id: runState
        objectName: "runState"
        model: Model
    }

    FreeOffCard {
        visible: !flowState.enabled
        Layout.fillWidth: true
        flow: flowState
        ack: view.ack
        onAckRequested: on => view.ack = on
    }
    Loader {
        objectName: "stageView"
        active: flowState.enabled
        Layout.fillWidth: true
        sourceComponent: flowState.stage === "pick" ? pickStage
                       : flowState.stage === "review" ? reviewStage
                       : flowState.stage === "running" ? runningStage : doneStage
    }

    Component {
        id: pickStage
        FreePick {
            tree: treeState
        }
    }
    Component {
        id: reviewStage
        FreeReviewCard {
            run: runState
        }
    }
    Component {
        id: runningStage
        FreeRunning {
            run: runState
        }
    }
    Component {
        id: doneStage
        FreeDone {
            run: runState
        }
    }
}
