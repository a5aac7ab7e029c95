import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as C
import Dovane.Ui

// Where the counts per year of the shown account come from: read now (with the progress and
// Skip), failed (with Retry), or read (with Read again). Takes no room otherwise.
Item {
    id: strip

    readonly property int shown: counts.shown

    implicitHeight: shown === YearsStripState.Nothing ? 0 : row.implicitHeight
    implicitWidth: row.implicitWidth

    YearsStripState {
        id: counts
        objectName: "strip"
        model: Model
    }

    RowLayout {
        id: row
        visible: strip.shown !== YearsStripState.Nothing
        width: parent.width
        spacing: 12

        C.ProgressBar {
            objectName: "bar"
            visible: strip.shown === YearsStripState.Reading
            Layout.preferredWidth: 180
            from: 0
            to: 1
            value: counts.progress
            background: Rectangle {
                implicitHeight: 6
                radius: 3
                color: Theme.line
            }
            contentItem: Item {
                implicitHeight: 6
                Rectangle {
                    width: parent.width * counts.progress
                    height: parent.height
                    radius: 3
                    color: Theme.accent
                }
            }
        }
        PlainText {
            objectName: "text"
            Layout.fillWidth: true
            text: counts.text
            font: Typo.sized(strip.shown === YearsStripState.Done ? 13 : 14, Font.Normal)
            color: strip.shown === YearsStripState.Failed ? Theme.warnText : Theme.mute
            wrapMode: strip.shown === YearsStripState.Failed ? Text.Wrap : Text.NoWrap
            elide: strip.shown === YearsStripState.Reading ? Text.ElideMiddle : Text.ElideNone
            maximumLineCount: strip.shown === YearsStripState.Failed ? 6 : 1
        }
        TextLink {
            objectName: "action"
            size: strip.shown === YearsStripState.Done ? 13 : 14
            color: strip.shown === YearsStripState.Failed ? Theme.accent : Theme.mute
            text: strip.shown === YearsStripState.Reading ? Model.t("exp.yearsSkip")
                : strip.shown === YearsStripState.Failed ? Model.t("ex.retry")
                : Model.t("exp.yearsRefresh")
            onClicked: {
                if (strip.shown === YearsStripState.Reading)
                    counts.skip()
                else if (strip.shown === YearsStripState.Failed)
                    counts.retry()
                else
                    counts.readAgain()
            }
        }
    }
}
