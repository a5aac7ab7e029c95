import QtQuick
import Dovane.Ui

// The archive while no export is chosen: the envelope, a few words, and a way to open an
// export folder by hand.
Item {
    id: empty

    required property ArchiveView archive

    Column {
        anchors.centerIn: parent
        width: Math.min(440, empty.width - 40)
        spacing: 14

        NIconStill {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 150
            height: 150
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Model.t("ar.none.title")
            font: Typo.sized(24, Font.DemiBold)
            color: Theme.fg
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Model.t("ar.none.text")
            font: Typo.sized(15, Font.Normal)
            color: Theme.mute
        }
        Item {
            width: parent.width
            height: 6
        }
        PrimaryPill {
            objectName: "pickExport"
            anchors.horizontalCenter: parent.horizontalCenter
            compact: true
            text: Model.t("ar.pick")
            onClicked: empty.archive.openOtherExport()
        }
    }
}
