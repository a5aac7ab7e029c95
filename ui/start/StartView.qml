import QtQuick
import Dovane.Ui

// Stands in for the screen of this name until it is built.
ScreenPlaceholder {
    objectName: "StartView"
}
