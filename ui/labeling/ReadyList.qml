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
    readonly property var accounts: Model.labeling.choice.readyAccounts
    readonly property bool headers: !isFlat && accounts.length >= 2
    readonly property int openAt: accounts.indexOf(Model.labeling.readyAcc)
    // Rows leave room for the scroll bar beside them.
    readonly property real rowWidth: width - 14

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    reuseItems: true
    model: isFlat ? flatModel : Model.labeling.choice.rows
    Basic.ScrollBar.vertical: ThemedScrollBar {
        view: list
    }

    // The headers of the accounts up to the open one (all of them while none is open) above the
    // rows, the rest below.
    header: Column {
        width: list.rowWidth
        Repeater {
            model: !list.headers ? [] : list.openAt < 0 ? list.accounts
                                                         : list.accounts.slice(0, list.openAt + 1)
            ReadyAccountHeader {
                required property string modelData
                width: list.rowWidth
                acc: modelData
            }
        }
    }
    footer: Column {
        width: list.rowWidth
        Repeater {
            model: list.headers && list.openAt >= 0 ? list.accounts.slice(list.openAt + 1) : []
            ReadyAccountHeader {
                required property string modelData
                width: list.rowWidth
                acc: modelData
            }
        }
    }
    ReadyState {
        id: screenState
        model: Model
    }

    delegate: ReadyRow {
        screen: screenState
        width: list.rowWidth
        flat: list.isFlat
    }
}
