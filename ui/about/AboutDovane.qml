import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The about tab's first section: the envelope, the name and the version line (where the
// working modes are unlocked), what Dovane does, a newer version when one is known, the
// diagnostics and the guide, and the publisher's note.
ColumnLayout {
    id: section

    required property AboutState about

    objectName: "dovaneSection"
    spacing: 0

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 14
        spacing: 16
        NIconStill {
            Layout.preferredWidth: 56
            Layout.preferredHeight: 56
        }
        ColumnLayout {
            spacing: 2
            Text {
                textFormat: Text.PlainText
                objectName: "appName"
                text: Model.t("app.title")
                font.family: Typo.family
                font.pixelSize: 24
                font.weight: Font.DemiBold
                font.letterSpacing: -0.4
                color: Theme.fg
            }
            VersionLine {}
        }
        Item {
            Layout.fillWidth: true
        }
    }
    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        Layout.topMargin: 8
        text: Model.t("app.subtitle")
        font: Typo.sized(14, Font.Normal)
        color: Theme.mute
        wrapMode: Text.Wrap
    }
    Hairline {
        Layout.fillWidth: true
        Layout.topMargin: 14
    }
    AboutKV {
        objectName: "newVersion"
        Layout.fillWidth: true
        visible: section.about.newVersion !== ""
        k: Model.t("ab.version")
        v: section.about.newVersion
        color: Theme.accent
    }
    RowLayout {
        Layout.topMargin: 16
        spacing: 10
        OutlinePill {
            objectName: "diagnostics"
            pillHeight: 44
            text: Model.t("ab.diag")
            onClicked: section.about.openDiagnostics()
        }
        OutlinePill {
            objectName: "guide"
            pillHeight: 44
            text: Model.t("ab.guide")
            onClicked: Model.health.openGuide()
        }
    }
    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        Layout.topMargin: 14
        text: Model.t("ab.footnote")
        font: Typo.sized(13, Font.Normal)
        color: Theme.mute
        wrapMode: Text.Wrap
    }
}
