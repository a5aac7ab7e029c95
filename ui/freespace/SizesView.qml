import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The mailbox sizes: an account, Measure, the measurement's progress, then the account's total
// and its folders and labels by size. Coming on screen it offers the accounts.
ColumnLayout {
    id: view

    objectName: "SizesView"

    spacing: 14

    SizesState {
        id: sizes
        objectName: "sizesState"
        model: Model
    }
    Component.onCompleted: sizes.appeared()

    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: Model.t("cl.sz.help")
        font: Typo.sized(15, Font.Normal)
        color: Theme.mute
        wrapMode: Text.Wrap
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        Text {
            textFormat: Text.PlainText
            text: Model.t("cl.sz.account")
            font: Typo.sized(14, Font.Normal)
            color: Theme.fg
        }
        YearPicker {
            objectName: "sizeAccount"
            Accessible.name: Model.t("cl.sz.account")
            Layout.preferredWidth: 240
            choices: sizes.accountNames.map((name, i) => ({ text: name, value: i }))
            value: sizes.accounts.indexOf(sizes.account)
            onPicked: i => sizes.choose(sizes.accounts[i])
        }
        Item {
            Layout.fillWidth: true
        }
        PrimaryPill {
            objectName: "measure"
            enabled: sizes.canMeasure
            text: Model.t("cl.sz.measure")
            onClicked: sizes.measure()
        }
    }
    Item {
        objectName: "sizeStatus"
        Layout.fillWidth: true
        implicitHeight: 22
        RowLayout {
            objectName: "sizeWait"
            visible: sizes.waitText !== ""
            anchors.fill: parent
            spacing: 8
            Spinner {}
            Text {
                textFormat: Text.PlainText
                objectName: "sizeWaitText"
                Layout.fillWidth: true
                text: sizes.waitText
                font: Typo.sized(13, Font.Normal)
                color: Theme.mute
                elide: Text.ElideRight
            }
        }
        RowLayout {
            visible: sizes.measuring
            anchors.fill: parent
            spacing: 14
            EvenDigits {
                objectName: "sizeStatusText"
                Layout.preferredWidth: 240
                clip: true
                text: sizes.statusText
                font: Typo.sized(13, Font.Normal)
                color: Theme.mute
            }
            AccentBar {
                Layout.fillWidth: true
                value: sizes.fraction
            }
        }
    }
    Card {
        objectName: "sizeTotal"
        visible: sizes.hasResult
        contentItem: ColumnLayout {
            spacing: 6
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: sizes.totalLine
                font: Typo.sized(17, Font.DemiBold)
                color: Theme.fg
                wrapMode: Text.Wrap
            }
            Text {
                textFormat: Text.PlainText
                objectName: "overlapping"
                visible: sizes.overlapping
                Layout.fillWidth: true
                text: Model.t("cl.sz.gmail")
                font: Typo.sized(13, Font.Normal)
                color: Theme.warnText
                wrapMode: Text.Wrap
            }
        }
    }
    SizeList {
        objectName: "sizeFolders"
        visible: sizes.hasResult
        Layout.fillWidth: true
        title: Model.t("cl.sz.folders")
        rows: sizes.folders
    }
    SizeList {
        objectName: "sizeLabels"
        visible: sizes.hasCategories
        Layout.fillWidth: true
        title: Model.t("cl.sz.cats")
        rows: sizes.categories
    }
    Text {
        textFormat: Text.PlainText
        objectName: "labelNote"
        visible: sizes.hasCategories
        Layout.fillWidth: true
        text: Model.t("cl.sz.catnote")
        font: Typo.sized(13, Font.Normal)
        color: Theme.mute
        wrapMode: Text.Wrap
    }
}
