import QtQuick
import Dovane.Ui

// The colour of a tone (ok, warn, err), following the appearance.
QtObject {
    property int tone: Tone.Warn
    readonly property color color: tone === Tone.Ok ? Theme.okText
        : tone === Tone.Err ? Theme.errText : Theme.warnText
}
