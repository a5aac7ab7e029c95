import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as C
import Dovane.Ui

// The choice of accounts before a scan: the title and help, the error left by an earlier step,
// the accounts with their count and All / None in a card that scrolls as a whole, and Back /
// Scan. Account names are shown as written; the local folders' account by its own title.
ColumnLayout {
    id: view

    objectName: "AccountPickView"
    spacing: 12

    AccountPickState {
        id: pick
        model: Model
    }

    PlainText {
        objectName: "title"
        Layout.fillWidth: true
        text: Model.t("pick.title")
        font: Typo.sized(20, Font.Bold)
        color: Theme.fg
        wrapMode: Text.Wrap
    }
    PlainText {
        objectName: "help"
        Layout.fillWidth: true
        text: Model.t("pick.help")
        font: Typo.callout
        color: Theme.mute
        wrapMode: Text.Wrap
    }
    ErrorNotice {
        objectName: "errorBanner"
        Layout.fillWidth: true
        visible: pick.errorText !== ""
        text: pick.errorText
    }

    C.ScrollView {
        id: scroll
        objectName: "accountScroll"
        Layout.fillWidth: true
        Layout.fillHeight: true
        readonly property bool scrolls: contentHeight > availableHeight
        contentWidth: availableWidth
        // The bar shows whenever the list is longer than its room; it lies over the view's
        // edge, and the card keeps clear of it.
        C.ScrollBar.vertical: C.ScrollBar {
            objectName: "scrollBar"
            parent: scroll
            x: scroll.width - width
            y: scroll.topPadding
            height: scroll.availableHeight
            policy: scroll.scrolls ? C.ScrollBar.AlwaysOn : C.ScrollBar.AlwaysOff
        }
        rightPadding: scrolls ? C.ScrollBar.vertical.width + 8 : 0

        Card {
            width: scroll.availableWidth

            ColumnLayout {
                width: parent.width
                spacing: 12

                RowLayout {
                    Layout.fillWidth: true

                    PlainText {
                        objectName: "count"
                        text: pick.countText
                        font: Typo.headline
                        color: Theme.fg
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                    PillButton {
                        objectName: "all"
                        text: Model.t("ch.all")
                        onClicked: pick.tickAll()
                    }
                    PillButton {
                        objectName: "none"
                        text: Model.t("ch.none")
                        onClicked: pick.tickNone()
                    }
                }
                Repeater {
                    model: pick.rows

                    TickBox {
                        required property string name
                        required property string title
                        required property bool ticked

                        objectName: "account-" + name
                        Layout.fillWidth: true
                        text: title
                        tick: ticked
                        onTickRequested: on => pick.setTicked(name, on)
                    }
                }
            }
        }
    }

    NavBar {
        objectName: "navBar"
        Layout.fillWidth: true
        leftButton: NavBtn {
            title: Model.t("nav.back")
            kind: BigButton.Secondary
            action: () => pick.back()
        }
        rightButton: NavBtn {
            title: Model.t("pick.scan")
            kind: BigButton.Primary
            enabled: pick.canScan
            action: () => pick.scan()
        }
    }
}
