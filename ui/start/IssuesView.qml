import QtQuick
import Dovane.Ui

// Stands in for the attention list until it is built; `items` are the attention items to show.
ScreenPlaceholder {
    property var items: []

    objectName: "IssuesView"
    implicitHeight: 60
    title: items.map(item => item.text).join("\n")
}
