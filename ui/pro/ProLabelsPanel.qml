import QtQuick
import Dovane.Ui

// Beside the automation tab: the labels in use by the folders that carry them, the button that
// opens the label management, and the newest labeling runs.
Column {
    id: panel

    objectName: "ProLabelsPanel"
    spacing: 14

    ProLabelsPanelState {
        id: labels
        objectName: "labelsState"
        model: Model
    }

    ProChartCard {
        objectName: "labelChart"
        title: Model.t("pro.c.byLabel")
        slices: labels.slices
        values: labels.values
        big: labels.total
        small: Model.t("pro.c.folders")
    }
    OutlinePill {
        objectName: "manage"
        pillHeight: 34
        text: Model.t("lbl.manage.title")
        onClicked: labels.manage()
    }
    ProSideCard {
        objectName: "runsCard"
        visible: labels.runs.length > 0
        title: Model.t("pro.l.runs")
        Repeater {
            model: labels.runs
            delegate: Column {
                required property var modelData
                objectName: "run"
                width: parent.width
                spacing: 1
                Text {
                    textFormat: Text.PlainText
                    text: parent.modelData.when
                    font: Typo.sized(12, Font.Normal)
                    color: Theme.mute
                }
                Text {
                    objectName: "runText"
                    width: parent.width
                    text: parent.modelData.text
                    textFormat: Text.PlainText
                    font: Typo.sized(13, Font.Normal)
                    color: Theme.fg
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
        }
    }
}
