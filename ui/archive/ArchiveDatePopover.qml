import QtQuick
import QtQuick.Controls.Basic as C
import Dovane.Ui

// The date chip's popover: the preset list, or the custom range with its two days. It always
// opens on the list; choosing a preset or applying the range searches and closes it.
C.Popup {
    id: popover

    required property ArchiveView archive
    property bool showCustom: false

    padding: showCustom ? 16 : 8
    // A press on the chip is left to the chip, whose click closes the popover.
    closePolicy: C.Popup.CloseOnEscape | C.Popup.CloseOnPressOutsideParent
    onClosed: showCustom = false
    background: Rectangle {
        radius: 10
        color: Theme.soft
        border.width: 1
        border.color: Theme.dash
    }

    contentItem: Item {
        implicitWidth: popover.showCustom ? 270 - 32 : 220 - 16
        implicitHeight: popover.showCustom ? custom.implicitHeight : presets.implicitHeight

        Column {
            id: presets
            objectName: "presetList"
            visible: !popover.showCustom
            width: parent.width
            spacing: 2

            Repeater {
                // any, last 30 days, last 12 months, this year
                model: 4
                delegate: PopMenuItem {
                    required property int index
                    objectName: "preset" + index
                    width: presets.width
                    text: (popover.archive.preset === index ? "✓ " : "")
                          + Model.t(popover.archive.presetKeys()[index])
                    onClicked: {
                        popover.archive.choosePreset(index)
                        popover.close()
                    }
                }
            }
            Hairline {
                width: presets.width
                // 4 above and 4 below, with the rows' spacing
                y: 2
            }
            PopMenuItem {
                objectName: "presetCustom"
                width: presets.width
                text: (popover.archive.preset === 4 ? "✓ " : "") + Model.t("ar.date.custom")
                onClicked: popover.showCustom = true
            }
        }
        Column {
            id: custom
            objectName: "customRange"
            visible: popover.showCustom
            width: parent.width
            spacing: 12

            ArchiveDayField {
                objectName: "fromDay"
                width: custom.width
                label: Model.t("ar.date.from")
                day: popover.archive.customFrom
                onPicked: day => popover.archive.customFrom = day
            }
            ArchiveDayField {
                objectName: "toDay"
                width: custom.width
                label: Model.t("ar.date.to")
                day: popover.archive.customTo
                onPicked: day => popover.archive.customTo = day
            }
            Item {
                width: custom.width
                height: apply.height

                PrimaryPill {
                    id: apply
                    objectName: "applyRange"
                    anchors.right: parent.right
                    compact: true
                    text: Model.t("ar.date.apply")
                    onClicked: {
                        popover.archive.choosePreset(4)
                        popover.close()
                    }
                }
            }
        }
    }
}
