import QtQuick
import QtQuick.Controls

ApplicationWindow {
    id: window
    title: model.t("app.title")
    width: 1000
    height: 720
    visible: true
}
