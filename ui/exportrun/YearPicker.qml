import QtQuick
import QtQuick.Templates as T
import Dovane.Ui

// A pop-up choice of a year (or of any entry numbered by an integer): `choices` are {text,
// value}, the first the open bound; `value` is the entry shown; `picked(value)` reports the
// user's choice. Texts show as written, never as markup.
T.ComboBox {
    id: control

    property var choices: []
    property int value: 0
    signal picked(int value)

    model: choices
    textRole: "text"
    valueRole: "value"
    // The text of `value`, whatever the list last showed.
    readonly property string shownText: {
        for (const c of choices)
            if (c.value === value)
                return c.text
        return choices.length > 0 ? choices[0].text : ""
    }

    Binding on currentIndex {
        value: Math.max(0, control.indexOfValue(control.value))
    }
    implicitWidth: 150
    implicitHeight: 28
    leftPadding: 10
    rightPadding: 26
    onActivated: index => picked(choices[index].value)

    contentItem: PlainText {
        text: control.shownText
        textFormat: Text.PlainText
        font: Typo.sized(13, Font.Normal)
        color: Theme.fg
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    indicator: Symbol {
        x: control.width - width - 8
        y: (control.height - height) / 2
        symbol: "chevron.down"
        size: 13
        color: Theme.mute
    }
    background: Rectangle {
        radius: 6
        color: Theme.soft
        border.width: 1
        border.color: Theme.dash
    }
    delegate: T.ItemDelegate {
        id: entry
        required property var modelData
        required property int index
        objectName: "year-" + modelData.value
        width: ListView.view ? ListView.view.width : 150
        implicitHeight: 26
        leftPadding: 10
        highlighted: control.highlightedIndex === index
        contentItem: PlainText {
            text: entry.modelData.text
            textFormat: Text.PlainText
            font: Typo.sized(13, entry.modelData.value === control.value ? Font.DemiBold : Font.Normal)
            color: entry.highlighted ? Theme.onacc : Theme.fg
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            color: entry.highlighted ? Theme.accent : "transparent"
            radius: 4
        }
        FocusRing {
            around: entry
            shapeRadius: 6
        }
    }
    popup: T.Popup {
        y: control.height + 2
        width: control.width
        implicitHeight: Math.min(list.contentHeight + 8, 260)
        padding: 4
        contentItem: ListView {
            id: list
            clip: true
            model: control.delegateModel
            currentIndex: control.highlightedIndex
        }
        background: Rectangle {
            radius: 8
            color: Theme.bg
            border.width: 1
            border.color: Theme.dash
        }
    }
    PointerArea {}
    FocusRing {
        around: control
        shapeRadius: 6
    }
}
