import QtQuick
import QtQuick.Templates as T
import Dovane.Ui

// The about tab's sections in the pro side panel, one row each; a click shows that section.
ProSideCard {
    id: nav

    objectName: "ProAboutNav"
    title: Model.t("tab.about")

    AboutState {
        id: about
        model: Model
    }

    Column {
        width: parent.width
        spacing: 4
        Repeater {
            model: about.sections
            delegate: T.AbstractButton {
                id: row
                required property var modelData
                readonly property bool selected: modelData.value === about.section

                objectName: "section-" + modelData.value
                width: parent.width
                implicitHeight: 38
                padding: 0
                leftPadding: 12
                rightPadding: 12
                text: modelData.title
                Accessible.role: Accessible.Button
                Accessible.name: text
                Accessible.selected: selected
                onClicked: about.choose(modelData.value)

                background: Rectangle {
                    radius: 10
                    color: row.selected ? Theme.bg : "transparent"
                }
                contentItem: Text {
                    text: row.text
                    font: Typo.sized(15, row.selected ? Font.DemiBold : Font.Normal)
                    color: row.selected ? Theme.fg : Theme.mute
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
                PointerArea {}
            }
        }
    }
}
