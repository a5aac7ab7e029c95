import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The start page under its notices: the attention list and the update strip above it, with
// the support folder's status and update offer read in.
Window {
    width: 960
    height: 720
    visible: true
    color: Theme.bg
    title: "Start page"

    Component.onCompleted: {
        Model.health.refreshStatus()
        Model.health.refreshHealth()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 4

        IssuesView {
            Layout.fillWidth: true
        }
        UpdateStrip {
            Layout.fillWidth: true
        }
        StartView {
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }
}
