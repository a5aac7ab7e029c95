import QtQuick
import QtQuick.Controls.Basic as C
import Dovane.Ui

// A vertical scroll bar in the theme's colours along the trailing edge of `view` (a ScrollView or
// a Flickable's holder), shown only while there is something to scroll.
C.ScrollBar {
    id: bar

    required property Item view

    parent: view
    x: view.mirrored ? 0 : view.width - width
    y: view.topPadding ?? 0
    height: view.height - y - (view.bottomPadding ?? 0)
    policy: C.ScrollBar.AsNeeded
    // Hidden, not only faded, when everything fits: nothing to grab, nothing to show.
    visible: size < 1.0
    padding: 2
    minimumSize: 0.08

    contentItem: Rectangle {
        implicitWidth: 6
        radius: width / 2
        color: Theme.alpha(Theme.fg, bar.pressed ? 0.5 : bar.hovered ? 0.38 : 0.26)
    }
    background: Item {}
}
