import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Dovane.Ui

// One monitored folder: in a tree its arrow, then its switch, its name over what it is labeled
// with (or that Outlook no longer has it), and when it was last labeled, or for a gone folder
// the link that takes it out. Outside the standard mode a click opens its details.
Column {
    id: monLine

    property var line: ({})

    signal toggled()
    signal switched(bool on)
    signal removed()
    signal detailsToggled()

    Item {
        objectName: "lineBody"
        width: monLine.width
        height: Math.max(46, body.implicitHeight)
        opacity: monLine.line.enabled ? 1 : 0.55

        TapHandler {
            onTapped: monLine.detailsToggled()
        }
        RowLayout {
            id: body
            anchors.fill: parent
            anchors.leftMargin: monLine.line.depth * 26
            spacing: 16
            AutoChevron {
                visible: monLine.line.tree
                hasKids: monLine.line.hasKids
                open: monLine.line.open
                name: monLine.line.name
                access: monLine.line.access
                onToggled: monLine.toggled()
            }
            SwitchStyle2 {
                objectName: "switch"
                checked: monLine.line.enabled
                Accessible.name: monLine.line.name
                onToggledTo: on => monLine.switched(on)
            }
            Column {
                spacing: 2
                Layout.fillWidth: true
                PlainText {
                    objectName: "nameLine"
                    width: parent.width
                    text: monLine.line.nameLine
                    font: Typo.sized(15, Font.Normal)
                    color: Theme.fg
                    elide: Text.ElideMiddle
                }
                PlainText {
                    objectName: "subText"
                    visible: monLine.line.subKind !== "pill"
                    width: parent.width
                    text: monLine.line.sub
                    font: Typo.sized(13, Font.Normal)
                    color: monLine.line.gone ? Theme.warnText : Theme.mute
                    elide: Text.ElideMiddle
                }
                Row {
                    visible: monLine.line.subKind === "pill"
                    spacing: 6
                    PlainText {
                        objectName: "prefix"
                        visible: text !== ""
                        anchors.verticalCenter: parent.verticalCenter
                        text: monLine.line.prefix
                        font: Typo.sized(13, Font.Normal)
                        color: Theme.mute
                        elide: Text.ElideMiddle
                    }
                    LabelPill {
                        objectName: "pill"
                        text: monLine.line.value
                        pillState: "explicit"
                        caret: false
                        compact: true
                    }
                }
            }
            TextLink {
                objectName: "goneRemove"
                visible: monLine.line.gone
                text: Model.t("auto.remove")
                color: Theme.warnText
                size: 15
                Layout.leftMargin: 8
                onClicked: monLine.removed()
            }
            PlainText {
                objectName: "labeled"
                visible: !monLine.line.gone
                text: monLine.line.right
                font: Typo.sized(13, Font.Normal)
                color: Theme.mute
                Layout.leftMargin: 8
            }
        }
    }
    Column {
        objectName: "details"
        visible: monLine.line.details
        width: monLine.width
        spacing: 4
        leftPadding: (monLine.line.tree ? 94 : 60) + monLine.line.depth * 26
        bottomPadding: 8
        PlainText {
            objectName: "detailPath"
            text: monLine.line.detailPath
            font: Typo.sized(14, Font.Normal)
            color: Theme.fg
        }
        PlainText {
            objectName: "detailCount"
            text: monLine.line.detailCount
            font: Typo.sized(14, Font.Normal)
            color: Theme.mute
        }
        // Read only while the details show.
        Loader {
            active: monLine.line.details
            sourceComponent: RunsList {
                objectName: "runs"
                fid: monLine.line.fid
                acc: monLine.line.acc
            }
        }
        TextLink {
            objectName: "detailRemove"
            text: Model.t("auto.remove")
            color: Theme.mute
            size: 14
            onClicked: monLine.removed()
        }
    }
    Hairline {
        width: monLine.width
    }
}
