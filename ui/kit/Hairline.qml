import QtQuick
import Dovane.Ui

// A separator line, one high, as wide as it is given.
Rectangle {
    implicitHeight: 1
    height: 1
    color: Theme.line
}
