import QtQuick
import QtQuick.Layouts
import Dovane.Ui
import QtQuick.Templates as T

// The labeling result: the summary card with its totals, the error banner, the per-folder
// table (or the plain result lines of a run that reported no folder rows) and the bar with
// Export and Done. It starts no work of its own.
// Like every run screen it spans the width the window gives its content, with no margins of
// its own.
T.Pane {
    id: view

    objectName: "DoneView"
    padding: 0
    background: null

    DoneSummary {
        id: summary
        model: Model
    }

    contentItem: ColumnLayout {
        spacing: 12

        Card {
            objectName: "summaryCard"

            // The totals stand at the right end when the line has room for them, else under
            // the summary.
            GridLayout {
                id: card
                readonly property bool oneLine: width >= disc.implicitWidth + texts.implicitWidth
                                                + totals.implicitWidth + 2 * columnSpacing + 12
                width: parent.width
                columns: oneLine ? 4 : 2
                columnSpacing: 14
                rowSpacing: 12

                ToneDisc {
                    id: disc
                    objectName: "mark"
                    tone: summary.warn ? Tone.Warn : Tone.Ok
                    symbol: summary.warn ? "exclamationmark" : "checkmark"
                }
                ColumnLayout {
                    id: texts
                    spacing: 2
                    PlainText {
                        text: Model.t("done.title")
                        font: Typo.sized(22, Font.Bold)
                        color: Theme.fg
                    }
                    PlainText {
                        objectName: "summaryLine"
                        text: summary.summary
                        font: Typo.sized(13, Font.Normal)
                        color: Theme.fg
                    }
                }
                Item {
                    visible: card.oneLine
                    Layout.fillWidth: true
                    Layout.minimumWidth: 12
                }
                Row {
                    id: totals
                    objectName: "totals"
                    visible: summary.hasRows
                    Layout.row: card.oneLine ? 0 : 1
                    Layout.column: card.oneLine ? 3 : 1
                    spacing: 18
                    Repeater {
                        model: summary.totals
                        DoneStat {
                            required property var modelData
                            value: modelData.value
                            label: modelData.label
                        }
                    }
                }
            }
        }

        ErrorNotice {
            objectName: "errorBanner"
            visible: summary.errorText !== ""
            Layout.fillWidth: true
            text: summary.errorText
        }

        ResultTable {
            objectName: "resultTable"
            visible: summary.hasRows
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        PlainResults {
            objectName: "plainResults"
            visible: !summary.hasRows
            Layout.fillWidth: true
            Layout.fillHeight: true
            lines: summary.plainLines
        }

        NavBar {
            Layout.fillWidth: true
            leftButton: NavBtn {
                title: Model.t("home.export")
                kind: BigButton.Secondary
                action: () => Model.exportRun.startExport()
            }
            rightButton: NavBtn {
                title: Model.t("nav.done")
                kind: BigButton.Primary
                action: () => summary.finish()
            }
        }
    }
}
