import QtQuick
import Dovane.Ui

// "Options" and its switch: shows or hides the "By years" boxes of the folder rows. The model
// stores every change.
Row {
    spacing: 10
    Accessible.role: Accessible.CheckBox
    Accessible.name: Model.t("ready.options")

    PlainText {
        anchors.verticalCenter: parent.verticalCenter
        text: Model.t("ready.options")
        font: Typo.sized(14, Font.Normal)
        color: Theme.fg
    }
    SwitchStyle2 {
        objectName: "optionsSwitch"
        anchors.verticalCenter: parent.verticalCenter
        checked: Model.showYearOptions
        onToggledTo: on => Model.showYearOptions = on
    }
}
