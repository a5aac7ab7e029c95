import QtQuick
import Dovane.Ui

// The label pill in its four states and its compact form, a long label cut short.
Window {
    width: 620
    height: 150
    visible: true
    color: Theme.bg
    title: "Label pills"

    Column {
        x: 24
        y: 24
        spacing: 16
        Row {
            spacing: 12
            LabelPill { text: "Clients"; pillState: "explicit" }
            LabelPill { text: "Clients"; pillState: "inherited" }
            LabelPill { text: "Old receipts"; pillState: "fixed"; caret: false }
            LabelPill { text: "No label"; pillState: "none" }
        }
        Row {
            spacing: 12
            LabelPill { text: "A label far too long to be shown whole"; pillState: "explicit" }
            LabelPill { text: "Travel"; pillState: "explicit"; caret: false; compact: true }
            LabelPill { text: "Projects"; pillState: "explicit"; caret: false; compact: true }
        }
    }
}
