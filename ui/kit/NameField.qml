import QtQuick
import QtQuick.Templates as T
import Dovane.Ui

// A one-line field for a name the user types, showing its placeholder while it is empty.
T.TextField {
    id: field

    color: Theme.fg
    placeholderTextColor: Theme.mute
    selectByMouse: true
    verticalAlignment: TextInput.AlignVCenter

    PlainText {
        objectName: "placeholder"
        x: field.leftPadding
        y: field.topPadding
        width: field.width - field.leftPadding - field.rightPadding
        height: field.height - field.topPadding - field.bottomPadding
        visible: field.length === 0 && field.preeditText === ""
        text: field.placeholderText
        font: field.font
        color: field.placeholderTextColor
        verticalAlignment: field.verticalAlignment
        elide: Text.ElideRight
    }
}
