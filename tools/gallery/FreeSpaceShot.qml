import QtQuick
import Dovane.Ui
import Dovane.Gallery

// The free-space tab in the state named by DOVANE_GALLERY_STAGE: "off", "checks", "picks" (the
// pro picks over check 1; with --mode pro), "presence", "waiting", "summary", "readonly" (an
// export that cannot be written), "review", "running", "done", "purge" (the purge question over
// the outcome; shoot the screen), "purged" (a purge the engine answered in part), "purging",
// "sizes-measuring", "sizes", "sizes-waiting" (Measure waiting for a purge) or "sizes-run"
// (Measure waiting for a removal run), with the action bar below.
Window {
    width: root.width
    height: root.height
    visible: true
    color: Theme.bg
    title: "Dovane Gallery: free space"

    FreeStage {
        id: stage
        model: Model
    }
    TabStrip {
        id: strip
        model: Model
    }
    Component.onCompleted: strip.go("cleanup")

    RootView {
        id: root
        layoutHeight: 1000
        Component.onCompleted: reportInset(0)
    }
    // After the tab's own start: its listing of the exports and check 1 over the empty folder.
    Timer {
        interval: 500
        running: true
        onTriggered: stage.apply()
    }
}
