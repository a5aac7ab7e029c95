import QtQuick
import Dovane.Ui

// The archive window: its one root view over the archive model, kept for the program's run.
Window {
    id: window

    required property ArchiveView archive

    title: Model.t("ar.title")
    minimumWidth: 900
    minimumHeight: 540
    color: Theme.bg

    ArchiveRootView {
        id: rootView
        anchors.fill: parent
        archive: window.archive
    }

    // Each showing gives the keys to the search field.
    onVisibleChanged: {
        if (visible)
            rootView.focusSearch()
    }
}
