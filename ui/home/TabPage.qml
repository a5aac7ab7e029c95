import QtQuick
import QtQuick.Layouts
import Dovane.Ui
import QtQuick.Controls.Basic as C

// The page of one tab, with the pro side panel beside it when `sidePanel`. It follows the home
// state while its tab is the selected one; a page on its way out keeps what it showed.
Item {
    id: tabPage

    property HomeState home
    // the tab this page belongs to, fixed when it is made
    property string tab
    property string page
    property bool sidePanel: false
    readonly property bool live: home !== null && home.tab === tab

    Binding {
        target: tabPage
        property: "page"
        value: tabPage.home ? tabPage.home.page : ""
        when: tabPage.live
        restoreMode: Binding.RestoreNone
    }
    Binding {
        target: tabPage
        property: "sidePanel"
        value: tabPage.home ? tabPage.home.sidePanel : false
        when: tabPage.live
        restoreMode: Binding.RestoreNone
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Loader {
            id: content
            objectName: "tabContent"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.alignment: Qt.AlignTop
            sourceComponent: tabPage.pages[tabPage.page] ?? null
            // The pages that lay out a content column narrow it beside the side panel.
            onLoaded: {
                if ("proSide" in item)
                    item.proSide = Qt.binding(() => tabPage.sidePanel)
            }
        }
        ProSidePanel {
            objectName: "ProSidePanel"
            visible: tabPage.sidePanel
            tab: tabPage.tab
            Layout.preferredWidth: implicitWidth
            Layout.fillHeight: true
            Layout.alignment: Qt.AlignTop
            Layout.rightMargin: 80
        }
    }

    readonly property var pages: ({
        "StartView": startView,
        "ProOverview": proOverview,
        "AutomationScreen": automation,
        "ExportPage": exportPage,
        "CleanupScreen": cleanup,
        "HistoryScreen": history,
        "AboutScreen": about,
        "DiagnosisPage": diagnosis
    })

    Component { id: startView; StartView {} }
    Component { id: proOverview; ProOverview {} }
    Component { id: automation; AutomationScreen {} }
    Component { id: exportPage; ExportPage {} }
    Component { id: cleanup; CleanupScreen {} }
    Component { id: history; HistoryScreen {} }
    Component { id: about; AboutScreen {} }
    Component {
        id: diagnosis
        C.ScrollView {
            id: scroller
            objectName: "diagnosisScroll"
            clip: true
            C.ScrollBar.vertical: ThemedScrollBar {
                view: scroller
            }
            contentWidth: availableWidth

            // Not inside another layout: a layout nested in one lays itself out again only when
            // the outer one asks, so the page would keep the places it had before its report.
            Item {
                width: scroller.availableWidth
                implicitHeight: diagnosisPage.implicitHeight + 4
                DiagnosisPage {
                    id: diagnosisPage
                    width: parent.width
                }
            }
        }
    }
}
