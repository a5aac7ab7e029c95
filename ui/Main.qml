import QtQuick
import QtQuick.Controls

ApplicationWindow {
    id: window
    title: "Dovane"
    width: 1000
    height: 720
    visible: true
}
