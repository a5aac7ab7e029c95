import QtQuick
import Dovane.Ui
import QtQuick.Templates as T

// A screen's content column: 80 on the left; 80 on the right, or 28 when the pro side panel
// stands beside it (`proSide`, set by the view that places the panel). No top or bottom margin.
T.Pane {
    property bool proSide: false

    padding: 0
    leftPadding: 80
    rightPadding: proSide ? 28 : 80
    implicitWidth: leftPadding + rightPadding + contentWidth
    implicitHeight: contentHeight
    background: null
}
