import QtQuick
import Dovane.Ui

// One result row: sender, date and attachment mark, the subject, then the snippet or, when it
// only repeats the subject, the folder. The search words are marked in the three texts; what
// comes from mail is escaped before it is styled.
Item {
    id: row

    required property string path
    required property string subject
    required property string from
    required property string date
    required property double ts
    required property string folder
    required property int attachments
    required property string snippet
    property ArchiveView archive
    property bool selected: false
    property var terms: []

    readonly property bool showsSnippet: snippet.length > 0
                                         && snippet.toLowerCase() !== subject.toLowerCase()

    implicitHeight: column.implicitHeight + 18

    Rectangle {
        x: 4
        width: row.width - 8
        height: row.height
        radius: 9
        color: row.selected ? Theme.alpha(Theme.accent, 0.14) : "transparent"
    }

    Column {
        id: column
        x: 12
        y: 9
        width: row.width - 24
        spacing: 3

        Row {
            width: column.width
            spacing: 6

            MarkedText {
                objectName: "sender"
                width: column.width - 6 - (clip.visible ? clip.implicitWidth + 6 : 0) - when.width
                archive: row.archive
                plain: row.archive.senderName(row.from)
                terms: row.terms
                font: Typo.sized(14, Font.DemiBold)
                color: Theme.fg
            }
            Symbol {
                id: clip
                objectName: "paperclip"
                visible: row.attachments >= 1
                anchors.verticalCenter: when.verticalCenter
                symbol: "paperclip"
                size: 11
                color: Theme.mute
            }
            Text {
                id: when
                text: row.archive.rowDate(row.ts, row.date)
                textFormat: Text.PlainText
                font: Typo.sized(12, Font.Normal)
                color: Theme.mute
            }
        }
        MarkedText {
            objectName: "subject"
            width: column.width
            archive: row.archive
            plain: row.subject.length > 0 ? row.subject : Model.t("cl.nosubject")
            terms: row.terms
            font: Typo.sized(13, Font.Medium)
            color: Theme.fg
        }
        MarkedText {
            objectName: "snippet"
            visible: row.showsSnippet
            width: column.width
            archive: row.archive
            plain: row.showsSnippet ? row.snippet : ""
            terms: row.terms
            lines: 2
            font: Typo.sized(12, Font.Normal)
            color: Theme.mute
        }
        Text {
            objectName: "folderLine"
            visible: !row.showsSnippet
            width: column.width
            text: row.archive.folderPlace(row.folder)
            textFormat: Text.PlainText
            elide: Text.ElideLeft
            maximumLineCount: 1
            font: Typo.sized(12, Font.Normal)
            color: Theme.mute
        }
    }
}
