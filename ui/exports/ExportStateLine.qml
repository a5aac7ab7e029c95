import QtQuick
import Dovane.Ui

// The state line of an export card or row: callout text in the colour of its tone, wrapping
// onto as many lines as it needs.
PlainText {
    property string tone: "secondary"

    font: Typo.callout
    wrapMode: Text.Wrap
    color: tone === "ok" ? Theme.okText : tone === "warn" ? Theme.warnText
                                                          : Theme.alpha(Theme.primary, 0.6)
}
