import QtQuick
import Dovane.Ui

// A secondary large button that turns red under the pointer: for dangerous actions.
NavButtonShape {
    labelColor: Theme.mix(Theme.primary, Theme.errText, h)
    fillColor: Theme.mix(Theme.alpha(Theme.primary, 0.08), Theme.alpha(Theme.errText, 0.10), h)
}
