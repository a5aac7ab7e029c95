/*
 * Turns an Alert into a modal QML window and the user's answer into one call of `done`. show()
 * hands over to showRewordable(), which compiles the QML text, fills it from the alert and the
 * current look, and attaches a Reply to the window. In the QML a button, Return, Escape and
 * closing all go through finish(), which sets `answered` before close(), so the closing handler
 * this triggers does not answer a second time. Reply then passes the answer on and schedules the
 * window's deletion.
 */
#include "platform/Alerts.h"

#include "platform/QuickDialogs.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace platform {
namespace {

// Buttons right-aligned with the default one on the right, the way desktop alerts read.
const char* const kAlertQml = R"(
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts

Window {
    id: alert
    property string heading
    property string body
    property var buttons: []
    property int destructiveButton: -1
    property int returnButton: -1
    property bool critical: false
    property bool warning: false
    property color windowColor
    property color textColor
    property color accentColor
    property color onAccentColor
    property color buttonColor
    property color warningColor
    property color dangerColor
    property font bodyFont
    property bool hasField: false
    property string placeholder
    property string fieldText
    property bool answered: false
    signal finished(int button, string typed)

    function finish(button) {
        if (answered) return
        answered = true
        finished(button, field.text)
        close()
    }

    title: heading
    flags: Qt.Dialog
    modality: Qt.ApplicationModal
    width: 440
    height: content.implicitHeight + 40
    color: windowColor
    onClosing: finish(-1)


    // The sign of the alert's style in the leading column, as desktop alerts show it.
    Text {
        objectName: "alertIcon"
        textFormat: Text.PlainText
        x: 20; y: 18
        visible: alert.warning || alert.critical
        text: "\u26A0"
        color: alert.critical ? alert.dangerColor : alert.warningColor
        font.pixelSize: 36
    }

    // A hairline around the alert, so it stands apart from the window under it.
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: Qt.alpha(alert.textColor, 0.18)
    }

    ColumnLayout {
        id: content
        x: alert.warning || alert.critical ? 76 : 20
        y: 20
        width: parent.width - x - 20
        spacing: 12
        Label {
            objectName: "alertTitle"
            text: alert.heading
            font.family: alert.bodyFont.family
            font.pixelSize: alert.bodyFont.pixelSize > 0 ? alert.bodyFont.pixelSize + 1 : 14
            font.bold: true
            color: alert.critical ? alert.dangerColor : alert.textColor
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        Label {
            objectName: "alertText"
            text: alert.body
            font: alert.bodyFont
            color: alert.textColor
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        TextField {
            id: field
            objectName: "alertField"
            visible: alert.hasField
            placeholderText: alert.placeholder
            text: alert.fieldText
            focus: alert.hasField
            Layout.preferredWidth: 360
            Layout.preferredHeight: 24
        }
        RowLayout {
            layoutDirection: Qt.RightToLeft
            Layout.fillWidth: true
            Repeater {
                model: alert.buttons
                Button {
                    required property int index
                    required property string modelData
                    objectName: "alertButton" + index
                    text: modelData
                    highlighted: index === 0
                    font: alert.bodyFont
                    Component.onCompleted: if (index === alert.destructiveButton)
                                               palette.buttonText = alert.dangerColor
                    onClicked: alert.finish(index)
                }
            }
            Item { Layout.fillWidth: true }
        }
    }
    Shortcut { sequence: "Escape"; onActivated: alert.finish(-1) }
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: alert.returnButton >= 0
        onActivated: alert.finish(alert.returnButton)
    }
}
)";

// Hands the window's answer to the caller once and then lets the window go.
class Reply final : public QObject {
    Q_OBJECT
public:
    // The window is the parent, so Reply lives exactly as long as it and needs no other owner;
    // finished() relies on parent() being that window.
    Reply(QObject* window, Alerts::Done done) : QObject(window), done_(std::move(done)) {}

public slots:
    void finished(int button, const QString& typed) {
        if (!done_) return;
        // The callback is moved out and the member cleared before the call, because a moved-from
        // std::function has no specified state and the test above must see it as empty.
        Alerts::Done done = std::move(done_);
        done_ = nullptr;
        // Deletion is deferred since this slot runs inside the window's own signal, and the QML
        // still calls close() after the signal returns.
        parent()->deleteLater();
        done({button, typed});
    }

private:
    Alerts::Done done_;
};

// A function-local static is built on first use, so a source can be set at any point of start-up.
AlertLookSource& lookSource() {
    static AlertLookSource source;
    return source;
}

} // namespace

void setAlertLook(AlertLookSource source) {
    lookSource() = std::move(source);
}

AlertLook alertLook() {
    // The source is called anew each time; an empty one would throw when called, so the default
    // look stands in for it.
    return lookSource() ? lookSource()() : AlertLook{};
}

void QuickAlerts::show(const Alert& alert, Done done) {
    (void)showRewordable(alert, std::move(done));
}

Alerts::Reword QuickAlerts::showRewordable(const Alert& alert, Done done) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // The default answer has button -1 and an empty text, the same button value as closing the
        // alert without a choice.
        done({});
        return {};
    }
    QQmlComponent component(&quickEngine());
    // The QML comes from the text in memory; the address only names it in error messages and
    // serves as the base for relative addresses.
    component.setData(kAlertQml, QUrl(QStringLiteral("qrc:/dovane/platform/Alert.qml")));
    const AlertLook look = alertLook();
    // firstDestructive wins over destructiveButton: with true and 2, only button 0 gets the danger
    // colour. A missing returnButton becomes -1, which disables the Return shortcut. hasField is
    // passed separately because a field may have an empty placeholder. An informational alert sets
    // neither style flag, so it has no icon and its content starts at 20 and is 400 wide; with an
    // icon it starts at 76 and is 344 wide.
    const QVariantMap props{
        {QStringLiteral("heading"), alert.title},
        {QStringLiteral("body"), alert.text},
        {QStringLiteral("buttons"), alert.buttons},
        {QStringLiteral("destructiveButton"), alert.firstDestructive ? 0 : alert.destructiveButton},
        {QStringLiteral("returnButton"), alert.returnButton.value_or(-1)},
        {QStringLiteral("critical"), alert.style == Alert::Style::critical},
        {QStringLiteral("warning"), alert.style == Alert::Style::warning},
        {QStringLiteral("windowColor"), look.window},
        {QStringLiteral("textColor"), look.text},
        {QStringLiteral("accentColor"), look.accent},
        {QStringLiteral("onAccentColor"), look.onAccent},
        {QStringLiteral("buttonColor"), look.button},
        {QStringLiteral("warningColor"), look.warning},
        {QStringLiteral("dangerColor"), look.danger},
        {QStringLiteral("bodyFont"), look.font},
        {QStringLiteral("hasField"), alert.field.has_value()},
        {QStringLiteral("placeholder"), alert.field.value_or(QString())},
        {QStringLiteral("fieldText"), alert.fieldText}};
    // The properties are set before the QML's completion handlers run, which matters because each
    // button reads destructiveButton just once, on completion.
    QObject* window = component.createWithInitialProperties(props);
    if (!window) {
        done({});
        return {};
    }
    paintControls(*window, look);
    auto* reply = new Reply(window, std::move(done));
    // A signal declared in QML has no C++ member pointer, so the connection is made by text; the
    // parameter types here and in Reply's slot have to agree with the QML declaration.
    QObject::connect(window, SIGNAL(finished(int, QString)), reply, SLOT(finished(int, QString)));
    if (auto* quick = qobject_cast<QQuickWindow*>(window)) {
        placeOverOwner(*quick);
        quick->show();
    }
    // The window goes once answered, so an answered alert is never reworded.
    return [open = QPointer<QObject>(window)](const Alert& words) {
        // Between the answer and the deferred deletion the window still exists, so the pointer
        // alone is not enough and `answered` is checked as well.
        if (!open || open->property("answered").toBool()) return;
        open->setProperty("heading", words.title);
        open->setProperty("body", words.text);
        // A new list rebuilds the buttons, but destructiveButton and returnButton keep their first
        // values, so the new labels should keep the order of the old ones.
        open->setProperty("buttons", words.buttons);
    };
}

} // namespace platform

#include "Alerts.moc"
