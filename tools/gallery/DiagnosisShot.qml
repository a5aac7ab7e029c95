import QtQuick
import QtQuick.Controls.Basic
import Dovane.Ui

// The diagnostics page with a freshly generated report of the support folder.
Window {
    width: 900
    height: 760
    visible: true
    color: Theme.bg
    title: "Diagnostics"

    Component.onCompleted: {
        Model.health.refreshStatus()
        Model.health.generateDiagnosis()
    }

    ScrollView {
        anchors.fill: parent
        anchors.margins: 24
        DiagnosisPage {
            width: 852
        }
    }
}
