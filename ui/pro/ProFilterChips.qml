import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The pro picks of the free-space tab as removable chips above its summary, with a link that
// clears both; shown in the pro mode while a pick is set.
RowLayout {
    id: chips

    objectName: "ProFilterChips"
    visible: picks.pro && (picks.folderChip !== "" || picks.yearChip !== "")
    spacing: 8

    ProCleanupPanelState {
        id: picks
        model: Model
    }

    ChipButton {
        objectName: "folderChip"
        visible: picks.folderChip !== ""
        text: picks.folderChip
        onClicked: picks.clearFolder()
    }
    ChipButton {
        objectName: "yearChip"
        visible: picks.yearChip !== ""
        text: picks.yearChip
        onClicked: picks.clearYear()
    }
    Item { Layout.fillWidth: true }
    TextLink {
        objectName: "clearFilter"
        text: Model.t("pro.f.clear")
        size: 13
        onClicked: picks.clearAll()
    }
}
