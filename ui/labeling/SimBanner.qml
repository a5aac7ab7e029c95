import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The result of the last dry run on a soft band, until Dismiss takes it away.
Rectangle {
    id: banner

    property string text

    objectName: "simBanner"
    implicitHeight: simRow.implicitHeight + 12
    radius: 12
    color: Theme.soft

    RowLayout {
        id: simRow
        x: 16
        y: 6
        width: parent.width - 32
        spacing: 12
        PlainText {
            objectName: "simText"
            Layout.fillWidth: true
            text: banner.text
            wrapMode: Text.Wrap
            font: Typo.sized(14, Font.Normal)
            color: Theme.fg
        }
        TextLink {
            objectName: "dismissLink"
            text: Model.t("adv.dismiss")
            color: Theme.mute
            size: 14
            onClicked: Model.labeling.dismissSimResult()
        }
    }
}
