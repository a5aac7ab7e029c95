import QtQuick
import QtQuick.Templates as T
import Dovane.Ui

// The free-space tab's switcher: Free up, Sizes, and the archive item that opens the archive
// window (dimmed while the program has no such window).
Row {
    id: sections

    required property CleanupFrameState frame

    objectName: "CleanupSections"
    spacing: 20
    Accessible.role: Accessible.PageTabList

    Repeater {
        model: sections.frame.items()
        delegate: T.AbstractButton {
            id: item
            required property string modelData
            readonly property bool selected: sections.frame.section === modelData
            readonly property bool archive: modelData === "archive"

            objectName: "section-" + modelData
            enabled: !archive || sections.frame.archiveAvailable
            implicitWidth: label.implicitWidth
            implicitHeight: 44
            Accessible.role: Accessible.PageTab
            Accessible.name: label.text
            Accessible.selected: selected
            onClicked: sections.frame.choose(modelData)

            contentItem: Text {
                id: label
                text: sections.frame.itemText(item.modelData)
                font: Typo.sized(14, item.selected ? Font.DemiBold : Font.Normal)
                color: item.selected ? Theme.fg : Theme.mute
                opacity: item.enabled ? 1 : 0.45
                maximumLineCount: 1
                verticalAlignment: Text.AlignVCenter
            }
            ClickFeel {
                grow: 1
                dim: true
            }
        }
    }
}
