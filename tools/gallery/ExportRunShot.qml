import QtQuick
import Dovane.Ui
import Dovane.Gallery

// One screen of the export flow in the state named by DOVANE_GALLERY_STAGE: "choice",
// "labels", "reading", "failed", "where", "where-cloud", "paused-disk", "paused-quit",
// "paused-limit", "paused-sidefile", "done-ok", "done-problems" or "done-nohistory".
Window {
    width: 900
    height: 760
    visible: true
    color: Theme.bg
    title: "Dovane Gallery: export flow"

    ExportStage {
        id: stage
        model: Model
    }

    Loader {
        anchors.fill: parent
        anchors.topMargin: 24
        anchors.bottomMargin: 24
        sourceComponent: stage.screen === "where" ? where
                       : stage.screen === "paused" ? paused
                       : stage.screen === "done" ? done : choice
    }

    Component { id: choice; ExportView {} }
    Component { id: where; ExportWhereView {} }
    Component { id: paused; ExportPausedView {} }
    Component { id: done; ExportDoneView {} }
}
