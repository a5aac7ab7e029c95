import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The export page with its first chip under the pointer, over a navigation bar whose left
// button has the keyboard focus (as after Tab), on the support folder given with --home.
Window {
    width: 1040
    height: 860
    visible: true
    color: Theme.bg
    title: "Dovane Gallery: hover and focus"

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12

        ExportPage {
            id: page
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        NavBar {
            id: bar
            Layout.fillWidth: true
            leftButton: NavBtn { title: "Back" }
            rightButton: NavBtn { title: "Continue"; kind: BigButton.Primary }
        }
    }

    // The first chip of the page, found through the visual tree.
    function firstChip(item) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.objectName.startsWith("chip-"))
                return child
            const found = firstChip(child)
            if (found)
                return found
        }
        return null
    }

    Timer {
        interval: 300
        running: true
        onTriggered: {
            const chip = firstChip(page)
            if (chip)
                chip.hoverFlag = true
            bar.children[0].children[0].item.forceActiveFocus(Qt.TabFocusReason)
        }
    }

    Component.onCompleted: {
        Model.health.refreshStatus()
        Model.exports.checkExportLight(true)
    }
}
