import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Dovane.Ui

// The about tab's diagnostics page: the report in its three states (building, shown, none),
// copying it, sending it to support, the debug-mode switch and the log export. Every action is
// the model's; the page only shows their progress and results.
ColumnLayout {
    id: page
    objectName: "DiagnosisPage"

    // The build's support address; empty when it has none.
    property string supportEmail: notes.supportEmail

    readonly property bool busy: Model.health.diagBusy
    readonly property string report: Model.health.diagText

    function tr(key) { return Model.t(key) }

    spacing: 10

    DiagnosisNotes {
        id: notes
        model: Model
    }

    RowLayout {
        Layout.fillWidth: true
        PlainText {
            text: page.tr("dg.title")
            font: Typo.sized(15, Font.Bold)
            color: Theme.fg
        }
        Item { Layout.fillWidth: true }
        PlainText {
            text: page.tr("dg.privacy")
            font: Typo.caption
            color: Theme.mute
            Layout.maximumWidth: page.width * 0.7
            elide: Text.ElideRight
        }
    }

    // The report area: building, the report, or the hint.
    ColumnLayout {
        objectName: "generating"
        visible: page.busy
        Layout.fillWidth: true
        spacing: 6
        PlainText {
            text: page.tr("dg.generating")
            font: Typo.body
            color: Theme.mute
        }
        ReportBusyBar {
            Layout.fillWidth: true
        }
    }
    Rectangle {
        objectName: "reportBox"
        visible: !page.busy && page.report !== ""
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(300, reportText.implicitHeight)
        radius: 12
        color: Theme.alpha(Theme.primary, 0.04)
        border.width: 1
        border.color: Theme.alpha(Theme.primary, 0.12)
        clip: true

        ScrollView {
            id: reportScroll
            anchors.fill: parent
            ScrollBar.vertical: ThemedScrollBar {
                view: reportScroll
            }
            TextEdit {
                id: reportText
                objectName: "reportText"
                width: reportScroll.availableWidth
                padding: 12
                text: page.report
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                font: Typo.mono(12)
                color: Theme.fg
                selectionColor: Theme.alpha(Theme.systemAccent, 0.35)
                selectedTextColor: Theme.fg
            }
        }
    }
    PlainText {
        objectName: "press"
        visible: !page.busy && page.report === ""
        text: page.tr("dg.press")
        font: Typo.body
        color: Theme.mute
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 4
        spacing: 8
        WideButton {
            objectName: "generate"
            primary: true
            barHeight: 36
            text: page.tr(page.report !== "" ? "dg.regen" : "dg.generate")
            enabled: !page.busy
            onClicked: Model.health.generateDiagnosis()
        }
        WideButton {
            objectName: "copy"
            barHeight: 36
            text: page.tr(Model.health.diagCopied ? "dg.copied" : "dg.copy")
            enabled: page.report !== ""
            onClicked: Model.health.copyDiagnosis()
        }
        WideButton {
            objectName: "support"
            visible: page.supportEmail !== ""
            barHeight: 36
            text: page.tr("dg.support")
            enabled: page.report !== ""
            onClicked: Model.health.sendDiagnosisToSupport()
        }
        Item { Layout.fillWidth: true }
    }

    DebugSwitch {
        id: debugSwitch
        objectName: "debugSwitch"
        Layout.topMargin: 2
        text: page.tr("dg.debug")
        checked: Model.health.debugOn
        onToggledTo: on => {
            Model.health.setDebug(on)
            checked = Qt.binding(() => Model.health.debugOn)
        }
    }
    PlainText {
        Layout.fillWidth: true
        text: page.tr("dg.debugNote")
        font: Typo.caption
        color: Theme.mute
        wrapMode: Text.Wrap
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        WideButton {
            objectName: "logs"
            barHeight: 36
            text: page.tr("dg.logs")
            onClicked: Model.health.exportLogs()
        }
        PlainText {
            objectName: "logsNote"
            visible: notes.logsNote !== ""
            text: notes.logsNote
            font: Typo.body
            color: Theme.okDot
        }
        Item { Layout.fillWidth: true }
    }

    PlainText {
        objectName: "noSupport"
        visible: page.supportEmail === ""
        Layout.fillWidth: true
        text: page.tr("dg.noSupport")
        font: Typo.body
        color: Theme.mute
        wrapMode: Text.Wrap
    }

    Rectangle {
        objectName: "mailNote"
        visible: notes.mailNote !== ""
        Layout.fillWidth: true
        implicitHeight: mailText.implicitHeight + 20
        radius: 10
        color: Theme.alpha(Theme.okDot, 0.12)
        PlainText {
            id: mailText
            x: 10
            y: 10
            width: parent.width - 20
            text: notes.mailNote
            font: Typo.body
            color: Theme.okDot
            wrapMode: Text.Wrap
        }
    }
}
