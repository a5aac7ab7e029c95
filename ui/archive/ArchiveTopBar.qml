import QtQuick
import QtQuick.Controls.Basic as C
import Dovane.Ui

// The band across the top of the archive window: the heading, the controls (sidebar toggle,
// search field, clear chip, date chip, attachments chip) and the export's summary. Every
// control only changes the archive model and starts its searches.
Rectangle {
    id: bar

    required property ArchiveView archive
    // Return in the field, or Escape in an empty one: the list takes the keyboard.
    signal submitted()

    function focusField() {
        field.forceActiveFocus()
    }

    implicitHeight: 130
    height: 130
    color: Theme.bg

    // Whatever changes the search text, the search follows after a short wait.
    Connections {
        target: bar.archive
        function onQueryChanged() {
            bar.archive.scheduleSearch()
        }
    }

    Text {
        textFormat: Text.PlainText
        width: parent.width
        height: 40
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: Model.t("ar.head")
        elide: Text.ElideRight
        font: Typo.sized(18, Font.DemiBold)
        color: Theme.fg
    }

    Row {
        id: controls
        x: 14
        y: 40
        width: parent.width - 28
        height: 36
        spacing: 10

        StyledButton {
            id: sidebarToggle
            objectName: "sidebarToggle"
            width: 36
            height: 36
            shapeRadius: 8
            Accessible.name: Model.t("ar.sidebar.toggle")
            C.ToolTip.visible: lit
            C.ToolTip.text: Model.t("ar.sidebar.toggle")
            contentItem: Symbol {
                symbol: "sidebar.left"
                size: 15
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: bar.archive.showSidebar ? Theme.accent : Theme.mute
            }
            onClicked: bar.archive.showSidebar = !bar.archive.showSidebar
        }

        Rectangle {
            objectName: "searchBox"
            // What the chips leave, between 240 and 520.
            width: Math.max(240, Math.min(520, controls.width - sidebarToggle.width
                                                 - chips.implicitWidth - 2 * controls.spacing))
            height: 36
            radius: 10
            color: Theme.soft
            border.width: field.activeFocus ? 1.5 : 1
            border.color: field.activeFocus ? Theme.accent : Theme.dash

            Row {
                x: 12
                width: parent.width - 24
                height: parent.height
                spacing: 8

                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "magnifyingglass"
                    size: 14
                    color: Theme.mute
                }
                C.TextField {
                    id: field
                    objectName: "searchField"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 22 - (clearText.visible ? 22 : 0)
                    padding: 0
                    background: null
                    text: bar.archive.query
                    placeholderText: Model.t("ar.search.ph")
                    placeholderTextColor: Theme.mute
                    color: Theme.fg
                    font: Typo.sized(15, Font.Normal)
                    onTextEdited: bar.archive.query = text
                    Keys.onReturnPressed: bar.search()
                    Keys.onEnterPressed: bar.search()
                    Keys.onEscapePressed: {
                        if (bar.archive.query.length > 0) {
                            bar.archive.query = ""
                            bar.archive.reload()
                        } else {
                            bar.submitted()
                        }
                    }
                }
                StyledButton {
                    id: clearText
                    objectName: "clearText"
                    visible: bar.archive.query.length > 0
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14
                    height: 14
                    focusPolicy: Qt.NoFocus
                    contentItem: Symbol {
                        symbol: "xmark.circle.fill"
                        size: 14
                        color: Theme.mute
                    }
                    onClicked: {
                        bar.archive.query = ""
                        bar.archive.reload()
                        field.forceActiveFocus()
                    }
                }
            }
        }

        Row {
            id: chips
            spacing: 10

            StyledButton {
                objectName: "clearChip"
                visible: bar.archive.searchingText || bar.archive.filtering
                height: 36
                leftPadding: 15
                rightPadding: 15
                Accessible.name: Model.t("ar.list.clear")
                C.ToolTip.visible: lit
                C.ToolTip.text: Model.t("ar.list.clear")
                contentItem: Symbol {
                    symbol: "xmark"
                    size: 11
                    font.weight: Font.Bold
                    verticalAlignment: Text.AlignVCenter
                    color: Theme.errText
                }
                background: Rectangle {
                    radius: height / 2
                    color: "transparent"
                    border.width: 1
                    border.color: Theme.dash
                }
                onClicked: {
                    bar.archive.query = ""
                    bar.archive.clearFilters()
                }
            }
            ArchiveChip {
                id: dateChip
                objectName: "dateChip"
                symbol: "calendar"
                text: Model.t(bar.archive.presetKey)
                active: bar.archive.preset !== 0
                chevron: true
                onClicked: datePopover.opened ? datePopover.close() : datePopover.open()

                ArchiveDatePopover {
                    id: datePopover
                    objectName: "datePopover"
                    y: dateChip.height + 6
                    archive: bar.archive
                }
            }
            ArchiveChip {
                objectName: "attachmentsChip"
                symbol: "paperclip"
                text: Model.t("ar.withAtt")
                active: bar.archive.onlyAttachments
                onClicked: bar.archive.toggleAttachments()
            }
        }
    }

    Text {
        objectName: "summary"
        x: 14
        y: 86
        width: parent.width - 28
        height: 34
        verticalAlignment: Text.AlignTop
        text: bar.archive.summary
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        font: Typo.sized(13, Font.Normal)
        color: Theme.mute
    }

    // Return searches at once, even within the wait after typing.
    function search() {
        archive.reload()
        submitted()
    }
}
