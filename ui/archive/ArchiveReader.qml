import QtQuick
import Dovane.Ui

// The reader pane of the archive window.
Rectangle {
    required property ArchiveView archive

    color: Theme.bg
}
