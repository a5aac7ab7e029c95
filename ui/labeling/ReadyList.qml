import QtQuick
import QtQuick.Controls.Basic as Basic
import Dovane.Ui

// The folders of the scan result, built lazily as they scroll into view: with a flat list, just
// those folders; with one account, its rows; with several, a header per account and the rows of
// the open one under its header.
ListView {
    id: list

    // Folders to show flat (a list model of folder rows); null shows the account tree.
    property var flatModel: null
    readonly property bool isFlat: flatModel !== null
    readonly property var accounts: Model.choice.readyAccounts
    readonly property bool headers: !isFlat && accounts.length >= 2
    readonly property int openAt: accounts.indexOf(Model.readyAcc)

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    reuseItems: true
    model: isFlat ? flatModel : Model.choice.rows
    Basic.ScrollBar.vertical: Basic.ScrollBar {
        policy: Basic.ScrollBar.AlwaysOn
    }

    // The headers of the accounts up to the open one (all of them while none is open) above the
    // rows, the rest below.
    header: Column {
        width: list.width
        Repeater {
            model: !list.headers ? [] : list.openAt < 0 ? list.accounts
                                                         : list.accounts.slice(0, list.openAt + 1)
            ReadyAccountHeader {
                required property string modelData
                width: list.width
                acc: modelData
            }
        }
    }
    footer: Column {
        width: list.width
        Repeater {
            model: list.headers && list.openAt >= 0 ? list.accounts.slice(list.openAt + 1) : []
            ReadyAccountHeader {
                required property string modelData
                width: list.width
                acc: modelData
            }
        }
    }
    delegate: ReadyRow {
        flat: list.isFlat
    }
}
