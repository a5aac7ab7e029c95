import QtQuick
import Dovane.Ui

// The start page's 190 by 190 illustration: the envelope at rest.
NIconStill {
    objectName: "illustration"
    implicitWidth: 190
    implicitHeight: 190
}
