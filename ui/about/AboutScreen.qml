import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as C
import Dovane.Ui

// The about tab: its title with the section chips (not in the pro mode, where the side panel
// lists the sections), a subtitle, then the selected section. Being shown reads the health
// facts again, so the access row tells how things stand now.
ContentColumn {
    id: screen

    objectName: "AboutScreen"
    topPadding: 12
    bottomPadding: 4

    AboutState {
        id: aboutState
        model: Model
    }
    Component.onCompleted: Model.health.refreshHealth()

    contentItem: ColumnLayout {
        spacing: 0

        TabHeader {
            Layout.fillWidth: true
            title: Model.t("tab.about")
            chips: aboutState.chips ? aboutState.sections : []
            selected: aboutState.section
            onChose: value => aboutState.choose(value)
        }
        Text {
            textFormat: Text.PlainText
            objectName: "subtitle"
            Layout.fillWidth: true
            Layout.topMargin: 4
            text: Model.t("ab.sub")
            font: Typo.sized(14, Font.Normal)
            color: Theme.mute
            wrapMode: Text.Wrap
        }
        C.ScrollView {
            id: scroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            C.ScrollBar.vertical: ThemedScrollBar {
                view: scroll
            }

            Loader {
                objectName: "section"
                width: scroll.availableWidth
                sourceComponent: screen.sections[aboutState.section] ?? null
            }
        }
    }

    readonly property var sections: ({
        "dovane": dovane,
        "access": access,
        "privacy": privacy,
        "advanced": advanced
    })

    Component {
        id: dovane
        AboutDovane {
            about: aboutState
        }
    }
    Component {
        id: access
        ColumnLayout {
            objectName: "accessSection"
            spacing: 0
            Hairline {
                Layout.fillWidth: true
                Layout.topMargin: 14
            }
            AboutKV {
                objectName: "accessRow"
                Layout.fillWidth: true
                visible: aboutState.accessShown
                k: aboutState.accessLabel
                v: aboutState.accessNote
                color: aboutState.accessWarn ? Theme.warnText : Theme.fg
            }
            OutlinePill {
                objectName: "recheck"
                Layout.topMargin: 16
                pillHeight: 44
                text: Model.t("ab.recheck")
                onClicked: Model.health.refreshHealth()
            }
        }
    }
    Component {
        id: privacy
        ColumnLayout {
            objectName: "privacySection"
            spacing: 0
            Hairline {
                Layout.fillWidth: true
                Layout.topMargin: 14
            }
            AboutKVWrap {
                Layout.fillWidth: true
                k: Model.t("ab.sent")
                v: Model.t("ab.sentNone")
            }
        }
    }
    Component {
        id: advanced
        AboutAdvanced {
            about: aboutState
        }
    }
}
