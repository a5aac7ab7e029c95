import QtQuick
import Dovane.Ui

// The large button of the navigation bar, in three kinds.
NavButtonShape {
    id: control

    enum Kind { Primary, Secondary, Quiet }
    property int kind: BigButton.Primary

    labelColor: kind === BigButton.Primary ? Theme.onacc
        : kind === BigButton.Quiet ? Theme.accent : Theme.primary
    fillColor: kind === BigButton.Primary ? Theme.accent
        : kind === BigButton.Quiet ? "transparent" : Theme.alpha(Theme.primary, 0.08 + 0.08 * h)
    highlight: kind === BigButton.Primary ? 0.16 * h : 0
}
