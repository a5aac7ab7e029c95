import QtQuick
import Dovane.Ui

// The stamp marking sheets in the label colours. Built still while motion is reduced.
StampItem {
    dark: Theme.dark
    reduceMotion: Motion.reduce
    Accessible.ignored: true
}
