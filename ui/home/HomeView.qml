import QtQuick
import QtQuick.Layouts
import Dovane.Ui
import QtQuick.Controls.Basic as C

// The screen of the home step, top to bottom: the attention list, the update strip, the message,
// the error banner, the page of the selected tab, the action bar, a hairline and the footer hint.
// A change of tab replaces the page with a fade; every other change redraws in place.
Item {
    id: home

    objectName: "HomeView"

    HomeState {
        id: homeState
        model: Model
    }
    readonly property string tab: homeState.tab
    onTabChanged: pages.show(true)

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ContentColumn {
            visible: homeState.attention.length > 0
            Layout.fillWidth: true
            Layout.bottomMargin: 4
            contentItem: IssuesView {
                items: AttentionRows {
                    model: Model
                    hidden: homeState.hiddenAttention
                }
            }
        }
        ContentColumn {
            visible: homeState.updateStrip
            Layout.fillWidth: true
            Layout.bottomMargin: 4
            contentItem: UpdateStrip {}
        }
        ContentColumn {
            visible: homeState.message !== ""
            Layout.fillWidth: true
            Layout.bottomMargin: 6
            contentItem: PlainText {
                objectName: "message"
                text: homeState.message
                font: Typo.callout
                color: Theme.okText
                wrapMode: Text.Wrap
            }
        }
        ContentColumn {
            visible: homeState.errorText !== ""
            Layout.fillWidth: true
            Layout.bottomMargin: 6
            contentItem: ErrorNotice {
                objectName: "errorBanner"
                text: homeState.errorText
            }
        }
        C.StackView {
            id: pages
            objectName: "tabArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.bottomMargin: 10
            clip: true

            // The page of the selected tab; `fade` when the tab changed. Tabs chosen while a
            // fade runs wait for it to end and only the last one is built, so quick clicks
            // never pile up pages half made or half gone.
            function show(fade) {
                if (busy || (currentItem && currentItem.tab === homeState.tab))
                    return
                const page = { home: homeState, tab: homeState.tab }
                if (depth === 0)
                    push(pageComponent, page, C.StackView.Immediate)
                else
                    replace(null, pageComponent, page, fade ? C.StackView.Transition : C.StackView.Immediate)
            }
            Component.onCompleted: show(false)
            onBusyChanged: show(true)

            replaceEnter: Transition {
                SequentialAnimation {
                    PropertyAction { property: "opacity"; value: 0 }
                    PauseAnimation { duration: Motion.pageInDelay }
                    NumberAnimation { property: "opacity"; to: 1; duration: Motion.pageIn; easing.type: Easing.OutQuad }
                }
            }
            replaceExit: Transition {
                NumberAnimation { property: "opacity"; to: 0; duration: Motion.pageOut; easing.type: Easing.OutQuad }
            }
        }
        ContentColumn {
            visible: homeState.actionBar
            Layout.fillWidth: true
            Layout.bottomMargin: 14
            contentItem: ActionBar {
                objectName: "actionBar"
            }
        }
        Hairline {
            Layout.fillWidth: true
        }
        ContentColumn {
            Layout.fillWidth: true
            Layout.minimumHeight: 44
            Layout.topMargin: 4
            Layout.bottomMargin: 4
            contentItem: PlainText {
                objectName: "footerHint"
                text: Model.t("cl.accounts.hint")
                font: Typo.callout
                color: Theme.mute
                wrapMode: Text.Wrap
                lineHeight: 1
            }
        }
    }

    Component {
        id: pageComponent
        TabPage {}
    }
}
