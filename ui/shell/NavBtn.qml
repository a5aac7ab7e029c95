import QtQuick
import Dovane.Ui

// One button of the navigation bar: its title, its action, its kind (a BigButton kind), whether
// it is enabled, and whether it destroys something (`danger`).
QtObject {
    property string title
    property var action: null
    property int kind: BigButton.Secondary
    property bool enabled: true
    property bool danger: false

    // The Return key runs a main action, never a dangerous one.
    readonly property bool takesReturn: kind === BigButton.Primary && !danger

    function run() {
        if (action)
            action()
    }
}
