import QtQuick
import Dovane.Ui

// A large round symbol in a tone's colour, on a disc of that colour at 13 %.
Rectangle {
    id: disc

    property int tone: Tone.Warn
    property string symbol
    property ToneColor toned: ToneColor {
        tone: disc.tone
    }

    implicitWidth: 44
    implicitHeight: 44
    radius: width / 2
    color: Theme.alpha(toned.color, 0.13)
    Accessible.ignored: true

    Symbol {
        anchors.centerIn: parent
        symbol: disc.symbol
        size: 19
        color: disc.toned.color
    }
}
