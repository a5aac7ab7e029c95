import QtQuick
import Dovane.Ui

// A full-width message box: the tone's symbol and the text (wrapping, never cut), on the tone's
// colour at 10 % inside a rounded border at 28 %; with `dismissHelp`, a cross at the trailing end
// that tells `dismissed`.
Rectangle {
    id: banner

    property string text
    property int tone: Tone.Warn
    property string dismissHelp
    signal dismissed
    readonly property color toneColor: toned.color

    implicitWidth: 400
    implicitHeight: Math.max(message.implicitHeight, mark.implicitHeight) + 24
    radius: 12
    color: Theme.alpha(toneColor, 0.10)
    border.width: 1
    border.color: Theme.alpha(toneColor, 0.28)
    clip: true

    property ToneColor toned: ToneColor {
        tone: banner.tone
    }

    Symbol {
        id: mark
        x: 12
        // on the first baseline of the message
        y: 12 + message.baselineOffset - baselineOffset
        symbol: banner.tone === Tone.Err ? "xmark.octagon.fill" : "exclamationmark.triangle.fill"
        size: 13
        color: banner.toneColor
    }
    PlainText {
        id: message
        objectName: "message"
        x: mark.x + mark.implicitWidth + 8
        y: 12
        width: (dismiss.visible ? dismiss.x : banner.width - 12) - x
        text: banner.text
        wrapMode: Text.Wrap
        font: Typo.callout
        color: Theme.fg
    }
    IconAction {
        id: dismiss
        objectName: "dismiss"
        visible: banner.dismissHelp !== ""
        x: banner.width - width - 5
        y: 5
        system: "xmark"
        help: banner.dismissHelp
        onClicked: banner.dismissed()
    }
}
