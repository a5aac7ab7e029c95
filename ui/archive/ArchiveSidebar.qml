import QtQuick
import Dovane.Ui

// The folder sidebar of the archive window.
Rectangle {
    required property ArchiveView archive

    color: Theme.bg
}
