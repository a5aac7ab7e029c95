import QtQuick
import QtQuick.Controls.Basic as C

// The help tag of a control, shown while `shown` holds and the tag has a text; like every text
// of the screens it is drawn as written, never read as markup.
C.ToolTip {
    id: tip

    property bool shown

    visible: shown && text !== ""
    delay: 600
    contentItem: PlainText {
        text: tip.text
        font: tip.font
        wrapMode: Text.Wrap
        color: tip.palette.toolTipText
    }
}
