import QtQuick
import Dovane.Ui

// The model's error as a banner; Dismiss takes it away.
ErrorBanner {
    dismissHelp: Model.t("adv.dismiss")
    onDismissed: Model.dismissError()
}
