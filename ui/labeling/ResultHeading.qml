import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// One column heading of the result table at its column's width; without one it stretches.
PlainText {
    property string key
    property int columnWidth: -1
    property bool alignRight: false

    Layout.fillWidth: columnWidth < 0
    Layout.preferredWidth: columnWidth < 0 ? 0 : columnWidth
    Layout.minimumWidth: columnWidth < 0 ? 0 : columnWidth
    text: Model.t(key)
    font: Typo.sized(12, Font.DemiBold)
    color: Theme.mute
    maximumLineCount: 1
    elide: Text.ElideRight
    horizontalAlignment: alignRight ? Text.AlignRight : Text.AlignLeft
}
