import QtQuick
import Dovane.Ui

// The pro side panel beside a tab's page: 330 wide, 16 below the top, its tab's panel scrolled
// inside it without a bar. Each tab but the scan tab has its panel.
Item {
    id: panel

    // the tab the panel stands beside
    property string tab

    implicitWidth: 330

    Flickable {
        id: scroller
        objectName: "panelScroll"
        anchors.fill: parent
        anchors.topMargin: 16
        clip: true
        contentWidth: width
        contentHeight: chosen.height + 8
        boundsBehavior: Flickable.StopAtBounds

        Loader {
            id: chosen
            objectName: "panel"
            width: scroller.width
            sourceComponent: panel.panels[panel.tab] ?? null
        }
    }

    readonly property var panels: ({
        "automation": labels,
        "export": exports,
        "cleanup": cleanup,
        "history": history,
        "about": about
    })

    Component { id: labels; ProLabelsPanel {} }
    Component { id: exports; ProExportPanel {} }
    Component { id: cleanup; ProCleanupPanel {} }
    Component { id: history; ProHistoryPanel {} }
    Component { id: about; ProAboutNav {} }
}
