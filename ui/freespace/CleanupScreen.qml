import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as C
import Dovane.Ui

// The free-space tab: its title with the BETA badge and the switcher, the promise, the
// controller's last error and message, and the section's view (the free-up flow or the sizes).
// Each time it shows, the known exports are listed again.
ContentColumn {
    id: screen

    objectName: "CleanupScreen"
    topPadding: 0

    CleanupFrameState {
        id: frameState
        objectName: "frameState"
        model: Model
    }
    Component.onCompleted: frameState.appeared()

    contentItem: C.ScrollView {
        id: scroll
        objectName: "cleanupScroll"
        C.ScrollBar.vertical: ThemedScrollBar {
            view: scroll
            policy: C.ScrollBar.AlwaysOn
        }
        rightPadding: C.ScrollBar.vertical.width + 8
        contentWidth: availableWidth

        ColumnLayout {
            width: scroll.availableWidth
            spacing: 0

            Item {
                Layout.preferredHeight: 12
            }
            RowLayout {
                objectName: "header"
                Layout.fillWidth: true
                Row {
                    Layout.alignment: Qt.AlignBottom
                    spacing: 8
                    Text {
                        textFormat: Text.PlainText
                        objectName: "title"
                        text: Model.t("tab.cleanup")
                        font.family: Typo.family
                        font.pixelSize: 40
                        font.weight: Font.DemiBold
                        font.letterSpacing: -1
                        color: Theme.fg
                    }
                    Item {
                        width: badge.width
                        height: badge.height + 8
                        Rectangle {
                            id: badge
                            objectName: "beta"
                            y: 8
                            width: betaText.implicitWidth + 12
                            height: betaText.implicitHeight + 4
                            radius: height / 2
                            color: "transparent"
                            border.width: 1
                            border.color: Theme.warnText
                            Text {
                                textFormat: Text.PlainText
                                id: betaText
                                anchors.centerIn: parent
                                text: Model.t("cl.beta")
                                font.family: Typo.family
                                // 9.5 rounded up: Qt pixel sizes are whole numbers
                                font.pixelSize: 10
                                font.weight: Font.Bold
                                font.letterSpacing: 0.8
                                color: Theme.warnText
                            }
                            HoverHandler {
                                id: betaHover
                            }
                            C.ToolTip.visible: betaHover.hovered
                            C.ToolTip.text: Model.t("cl.beta.note")
                            C.ToolTip.delay: 600
                        }
                    }
                }
                Item {
                    Layout.fillWidth: true
                }
                CleanupSections {
                    Layout.alignment: Qt.AlignBottom
                    frame: frameState
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "promise"
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: Model.t("cl.intro")
                font: Typo.sized(16, Font.Normal)
                color: Theme.mute
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "errorLine"
                visible: frameState.error !== ""
                Layout.fillWidth: true
                Layout.topMargin: 12
                text: frameState.error
                textFormat: Text.PlainText
                font: Typo.sized(14, Font.Normal)
                color: Theme.errText
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "messageLine"
                visible: frameState.message !== ""
                Layout.fillWidth: true
                Layout.topMargin: 12
                text: frameState.message
                textFormat: Text.PlainText
                font: Typo.sized(14, Font.Normal)
                color: Theme.okText
                wrapMode: Text.Wrap
            }
            Loader {
                objectName: "sectionView"
                Layout.fillWidth: true
                Layout.topMargin: 20
                sourceComponent: frameState.section === "sizes" ? sizesView : freeUpView
            }
            Item {
                Layout.preferredHeight: 24
            }
        }
    }

    Component {
        id: freeUpView
        FreeUpView {}
    }
    Component {
        id: sizesView
        SizesView {}
    }
}
