import QtQuick
import Dovane.Ui

// The animated envelope, 12 frames a second through its 7-second cycle; it stops while motion is
// reduced or its window cannot be seen.
EnvelopeItem {
    dark: Theme.dark
    reduceMotion: Motion.reduce
    Accessible.ignored: true
}
