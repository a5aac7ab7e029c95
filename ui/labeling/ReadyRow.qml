import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Dovane.Ui

// One folder of the scan result: its place in the tree (or the path above it in a flat list),
// name, message count, by-year box and label pill with its menu; in the advanced mode the
// expanded part under it. Every piece of its state lives in the model.
Column {
    id: row

    // The folder's row of the plan's list model (id, name, account, depth, desc, collapsed).
    required property var model
    property bool flat: false

    readonly property string folder: model.id
    readonly property string name: model.name
    readonly property string account: model.account
    readonly property int depth: model.depth
    readonly property int desc: model.desc
    readonly property bool collapsed: model.collapsed

    readonly property bool hasSubfolders: desc >= 1 && !flat
    readonly property bool isTop: facts.parents === ""

    // The label menu's popover once it was built, else null.
    readonly property var menu: menuSlot.item ? menuSlot.item.popup : null


    // The screen's state, shared by all rows.
    required property ReadyState screen
    FolderFacts {
        id: facts
        model: Model
        folder: row.folder
    }

    Item {
        width: row.width
        height: Math.max(44, line.implicitHeight)
        Rectangle {
            anchors.fill: parent
            visible: row.screen.mode === "pro" && Model.labeling.choice.proNode.id === row.folder
            color: Theme.soft
        }
        RowLayout {
            id: line
            x: row.flat ? 0 : row.depth * 24
            width: parent.width - x
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            T.Button {
                id: chevronButton
                objectName: "chevron"
                Layout.preferredWidth: 24
                Layout.preferredHeight: 44
                enabled: row.hasSubfolders
                Accessible.name: Model.t(row.collapsed ? "ready.expand" : "ready.collapse")
                onClicked: Model.labeling.toggleCollapse(row.folder)
                contentItem: Item {
                    Symbol {
                        anchors.centerIn: parent
                        visible: row.hasSubfolders
                        symbol: "chevron.down"
                        size: 11
                        font.bold: true
                        color: Theme.mute
                        rotation: row.collapsed ? -90 : 0
                    }
                }
                ClickFeel {
                    grow: 1.2
                }
                FocusRing {
                    around: chevronButton
                }
            }
            T.Button {
                id: nameButton
                objectName: "nameButton"
                Layout.fillWidth: true
                Layout.minimumWidth: 40
                implicitHeight: Math.max(44, names.implicitHeight)
                Accessible.name: row.name
                onClicked: Model.labeling.rowTap(row.folder)
                contentItem: Item {
                    implicitHeight: names.implicitHeight
                    Column {
                        id: names
                        width: parent.width
                        anchors.verticalCenter: parent.verticalCenter
                        PlainText {
                            objectName: "name"
                            width: parent.width
                            text: row.name
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font: Typo.sized(17, row.isTop && !row.flat ? Font.DemiBold : Font.Normal)
                            color: Theme.fg
                        }
                        PlainText {
                            objectName: "yearLine"
                            visible: facts.byYears
                            width: parent.width
                            text: facts.yearLine
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font: Typo.sized(12, Font.Normal)
                            color: Theme.mute
                        }
                        PlainText {
                            objectName: "pathLine"
                            visible: row.flat && facts.parents !== ""
                            width: parent.width
                            text: facts.parents
                            elide: Text.ElideLeft
                            maximumLineCount: 1
                            font: Typo.sized(12, Font.Normal)
                            color: Theme.mute
                        }
                    }
                }
                ClickFeel {
                    grow: 1
                    dim: true
                }
                FocusRing {
                    around: nameButton
                    shapeRadius: 8
                }
            }
            PlainText {
                objectName: "count"
                text: facts.total
                font: Typo.sized(14, Font.Normal)
                color: Theme.mute
            }
            PlainText {
                objectName: "already"
                visible: facts.fixed
                text: Model.t("ready.already")
                font: Typo.sized(14, Font.Normal)
                color: Theme.mute
            }
            BoxToggle {
                objectName: "byYears"
                visible: facts.yearsBox
                text: Model.t("ready.byYears")
                size: 13
                checked: facts.byYears
                onToggledTo: Model.labeling.toggleYears(row.folder)
            }
            T.Button {
                id: pillButton
                objectName: "pill"
                enabled: !facts.fixed
                implicitWidth: pill.implicitWidth
                implicitHeight: pill.implicitHeight
                Accessible.name: facts.pillA11y
                onClicked: Model.labeling.openMenu(row.folder)
                contentItem: LabelPill {
                    id: pill
                    text: facts.pillText
                    pillState: facts.pillState
                    caret: !facts.fixed
                }
                ClickFeel {
                    grow: 1.05
                }
                // Built the first time this row's menu opens, then kept: destroying it from its
                // own click would leave the pointer's grab behind.
                Loader {
                    id: menuSlot
                    readonly property bool wanted: row.screen.menuFor === row.folder
                    anchors.fill: parent
                    active: false
                    onWantedChanged: if (wanted) active = true
                    Component.onCompleted: if (wanted) active = true
                    sourceComponent: Item {
                        readonly property alias popup: menuPopup
                        LabelMenuPopup {
                            id: menuPopup
                            folder: row.folder
                            wanted: menuSlot.wanted
                        }
                    }
                }
                FocusRing {
                    around: pillButton
                }
            }
        }
    }
    Loader {
        objectName: "expanded"
        active: row.screen.mode === "advanced" && row.screen.expanded === row.folder
        visible: active
        width: row.width
        sourceComponent: ReadyExpanded {
            folder: row.folder
            account: row.account
        }
    }
    Hairline {
        width: row.width
    }
}
