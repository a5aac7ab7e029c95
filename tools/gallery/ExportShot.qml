import QtQuick
import Dovane.Ui

// The export tab's page on the support folder given with --home: the records are read and the
// exports checked once, as the program's start-up does.
Window {
    width: 1040
    height: 860
    visible: true
    color: Theme.bg
    title: "Dovane Gallery: export page"

    ExportPage {
        anchors.fill: parent
    }

    Component.onCompleted: {
        Model.health.refreshStatus()
        Model.exports.checkExportLight(true)
    }
}
