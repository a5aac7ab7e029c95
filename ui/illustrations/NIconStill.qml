import QtQuick
import Dovane.Ui

// The envelope at rest: the taped sheet above the closed envelope in the accent colour.
EnvelopeItem {
    still: true
    dark: Theme.dark
    Accessible.ignored: true
}
