import QtQuick
import Dovane.Ui

// The colour of a pro dashboard tone: "ok", "warn", "err"; any other is muted.
QtObject {
    property string tone: "mute"
    readonly property color color: tone === "ok" ? Theme.okText
        : tone === "warn" ? Theme.warnText
        : tone === "err" ? Theme.errText : Theme.mute
}
