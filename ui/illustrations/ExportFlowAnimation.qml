import QtQuick
import Dovane.Ui

// Sheets flying from the envelope into the destination's symbol; `kind` is the destination's
// kind. Built still while motion is reduced.
ExportFlowItem {
    dark: Theme.dark
    reduceMotion: Motion.reduce
    Accessible.ignored: true
}
