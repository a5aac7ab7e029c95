import QtQuick
import Dovane.Ui

// The archive window: its one root view over the archive model, kept for the program's run.
Window {
    id: window

    required property ArchiveView archive

    title: Model.t("ar.title")
    // Wider while the sidebar shows, so that no region is cut; a window narrower than that
    // widens when the sidebar comes.
    minimumWidth: Math.max(900, rootView.minimumContentWidth)
    onMinimumWidthChanged: {
        if (width < minimumWidth)
            width = minimumWidth
    }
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
