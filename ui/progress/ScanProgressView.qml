import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// A running scan: the ring with the smoothed percentage, the place being read, Stop, and the
// note that nothing changes. The place comes from the mailbox and is shown as written.
ColumnLayout {
    id: view

    objectName: "ScanProgressView"
    spacing: 0

    ProgressFeed {
        id: feed
        objectName: "feed"
        model: Model
    }

    Item {
        Layout.fillHeight: true
    }
    ProgressRing {
        objectName: "ring"
        Layout.alignment: Qt.AlignHCenter
        arc: feed.arc
        figure: feed.figure
    }
    PlainText {
        objectName: "place"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 28
        Layout.preferredHeight: 40
        Layout.maximumWidth: 520
        text: feed.place
        font: Typo.sized(15, Font.Normal)
        color: Theme.mute
        maximumLineCount: 1
        elide: Text.ElideMiddle
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    StopPill {
        objectName: "stop"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 20
        text: Model.t("scan2.stop")
        onClicked: feed.cancel()
    }
    Item {
        Layout.fillHeight: true
    }
    PlainText {
        objectName: "readonly"
        Layout.alignment: Qt.AlignHCenter
        Layout.bottomMargin: 4
        text: Model.t("scan2.readonly")
        font: Typo.sized(13, Font.Normal)
        color: Theme.mute
    }
}
