import QtQuick
import Dovane.Ui
import Dovane.Gallery

// The archive window over a made-up export, in the state DOVANE_GALLERY_STAGE names: "results"
// (a search with the first row read), "empty" (no export), "date" (the date popover) or
// "folded" (the export card folded) or "restore" (the restore popover).
Window {
    width: 1240
    height: 780
    visible: true
    color: Theme.bg
    title: "Dovane Gallery: archive"

    ArchiveStage {
        id: stage
    }
    ArchiveRootView {
        id: rootView
        anchors.fill: parent
        archive: stage.view
    }
    Timer {
        interval: 600
        running: true
        onTriggered: {
            if (stage.stage === "results")
                stage.searchAndSelect("timetable")
            else if (stage.stage === "folded")
                stage.click(rootView, "cardFold")
            else if (stage.stage === "restore")
                stage.click(rootView, "restoreMenu")
            else if (stage.stage === "date")
                stage.click(rootView, "dateChip")
        }
    }
    Component.onCompleted: stage.open()
}
