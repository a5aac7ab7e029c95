import QtQuick
import QtQuick.Controls.Basic as C
import QtQuick.Layouts
import Dovane.Ui

// The scan result in the pro mode: the folder list under a search field, the panel of the chosen
// folder beside it and the footer under both. Ctrl+K puts the cursor into the search field;
// Return goes to the first match, Escape ends the search. Shown, it reads the preview of the
// folder the panel shows first.
Item {
    id: view

    objectName: "ProReadyView"

    ProReadyState {
        id: pro
        model: Model
    }
    ReadyState {
        id: readyState
        model: Model
    }

    Shortcut {
        sequence: "Ctrl+K"
        context: Qt.WindowShortcut
        onActivated: search.focusField()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            ColumnLayout {
                objectName: "listColumn"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.rightMargin: 28
                spacing: 0

                ErrorNotice {
                    objectName: "errorBanner"
                    visible: readyState.errorText !== ""
                    Layout.fillWidth: true
                    Layout.bottomMargin: 8
                    text: readyState.errorText
                }
                ProSearchBar {
                    id: search
                    Layout.fillWidth: true
                    reader: pro
                }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 14
                    PlainText {
                        objectName: "title"
                        text: pro.searching ? pro.title : readyState.title
                        font.family: Typo.family
                        font.pixelSize: 32
                        font.weight: Font.DemiBold
                        font.letterSpacing: -0.8
                        color: Theme.fg
                        maximumLineCount: 1
                    }
                    Item {
                        Layout.fillWidth: true
                        Layout.minimumWidth: 8
                    }
                    BoxToggle {
                        objectName: "hideLabeled"
                        visible: readyState.hideText !== ""
                        text: readyState.hideText
                        checked: Model.labeling.hideLabeled
                        onToggledTo: on => Model.labeling.hideLabeled = on
                        ClickFeel {
                            grow: 1
                            dim: true
                        }
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                    Item { Layout.fillWidth: true }
                    OptionsSwitch {}
                }
                SimBanner {
                    visible: readyState.simText !== ""
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    text: readyState.simText
                }
                PlainText {
                    objectName: "noMatch"
                    visible: pro.noMatch !== ""
                    Layout.fillWidth: true
                    Layout.topMargin: 14
                    text: pro.noMatch
                    font: Typo.sized(15, Font.Normal)
                    color: Theme.mute
                    elide: Text.ElideRight
                }
                ReadyList {
                    id: folders
                    objectName: "folderList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.topMargin: 6
                    flatModel: pro.searching ? Model.labeling.choice.proMatches : null
                }
            }
            ProPanel {
                Layout.fillHeight: true
            }
        }
        ReadyFooter {
            Layout.fillWidth: true
            Layout.rightMargin: 40
            Layout.topMargin: 12
        }
    }

    // The list centres the folder the user went to, in 0.2 s whatever the motion setting.
    Connections {
        target: pro
        function onScrollTo(id) {
            const index = pro.rowIndex(id)
            if (index < 0 || folders.isFlat)
                return
            const from = folders.contentY
            folders.positionViewAtIndex(index, ListView.Center)
            const to = folders.contentY
            folders.contentY = from
            scroll.to = to
            scroll.restart()
        }
    }
    NumberAnimation {
        id: scroll
        target: folders
        property: "contentY"
        duration: 200
        easing.type: Easing.OutQuad
    }

    Component.onCompleted: pro.appeared()
}
