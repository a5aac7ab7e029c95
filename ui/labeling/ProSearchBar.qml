import QtQuick
import QtQuick.Controls.Basic as C
import QtQuick.Layouts
import Dovane.Ui

// The search field of the pro layout, bound to the model's query: Return goes to the first
// match and leaves the field (it stays when nothing matches), Escape empties and leaves it.
Rectangle {
    id: bar

    property ProReadyState reader

    function focusField() {
        field.forceActiveFocus(Qt.ShortcutFocusReason)
    }

    objectName: "searchBar"
    implicitHeight: 44
    radius: 12
    color: Theme.soft

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 10

        Symbol {
            symbol: "magnifyingglass"
            size: 14
            color: Theme.mute
        }
        C.TextField {
            id: field
            objectName: "searchField"
            Layout.fillWidth: true
            background: null
            padding: 0
            font: Typo.sized(15, Font.Normal)
            color: Theme.fg
            placeholderText: Model.t("pro.search")
            placeholderTextColor: Theme.mute
            selectionColor: Theme.alpha(Theme.accent, 0.3)
            selectedTextColor: Theme.fg
            Accessible.name: Model.t("pro.search")
            text: Model.labeling.proQuery
            onTextEdited: Model.labeling.proQuery = text
            Keys.onReturnPressed: event => bar.submit(event)
            Keys.onEnterPressed: event => bar.submit(event)
            Keys.onEscapePressed: {
                bar.reader.clearSearch()
                field.focus = false
            }
        }
        PlainText {
            objectName: "shortcutHint"
            text: "Ctrl+K"
            font: Typo.sized(12, Font.Normal)
            color: Theme.mute
            leftPadding: 8
            rightPadding: 8
            topPadding: 2
            bottomPadding: 2
            Rectangle {
                z: -1
                anchors.fill: parent
                radius: 6
                color: Theme.bg
                border.width: 1
                border.color: Theme.dash
            }
        }
    }

    function submit(event) {
        event.accepted = true
        if (reader.submit())
            field.focus = false
    }
}
