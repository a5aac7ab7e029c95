/*
 * Shows a folder chooser window built from the QML text below and answers the caller with one path
 * or none. choose gathers the request, the alert colours and a folder maker into initial
 * properties, creates the window and connects its finished signal before showing it. In the
 * window, current is the folder listed and chosen the entry picked in it; entering a folder clears
 * chosen, and accepting sends chosen if set, else current. A new folder goes from the button
 * through FolderMaker and comes back by the made signal, on which the window enters it.
 */
#include "platform/Alerts.h"
#include "platform/HomeFolder.h"
#include "platform/OffMain.h"
#include "platform/OpenPanel.h"
#include "platform/QuickDialogs.h"

#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>

namespace platform {
namespace {

// A small folder chooser in the look of the program's alerts: the folder it is in with a way up,
// the folders inside it (files too when asked), a new folder where that is allowed, and the two
// buttons. The folder lists are read off the main thread by the list model itself.
// No quoted text in it may hold two slashes in a row: moc would take them for a comment.
const char* const kFolderPanelQml = R"(
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Qt.labs.folderlistmodel

Window {
    id: panel
    property string heading
    property string prompt
    property url startFolder
    property bool files: false
    property bool createFolders: false
    property QtObject maker
    property color windowColor
    property color textColor
    property color accentColor
    property color onAccentColor
    property color buttonColor
    property font bodyFont
    property bool answered: false
    // The folder shown, kept here: the list model tells of a new folder late, and of the first
    // one given after its start not at all.
    property url current: startFolder
    // The entry chosen inside the folder shown; "" for the folder itself.
    property url chosen: ""
    signal finished(url folder)

    function finish(folder) {
        if (answered) return
        answered = true
        finished(folder)
        close()
    }
    function taken() {
        return chosen.toString() !== "" ? chosen : current
    }
    function enter(folder) {
        chosen = ""
        current = folder
    }
    // The folder holding `folder`; "" for the root.
    function parentOf(folder) {
        const path = folder.toString()
        if (/^file:\/\/\/$/.test(path))
            return ""
        const up = path.replace(/\/[^\/]*$/, "")
        return /^file:\/\/$/.test(up) ? up + "/" : up
    }

    title: heading
    flags: Qt.Dialog
    modality: Qt.ApplicationModal
    width: 560
    height: 460
    color: windowColor
    onClosing: finish("")


    FolderListModel {
        id: entries
        folder: panel.current
        showDirs: true
        showFiles: panel.files
        showDirsFirst: true
        showHidden: false
        showDotAndDotDot: false
        sortCaseSensitive: false
    }
    Connections {
        target: panel.maker
        function onMade(folder, ok) {
            if (ok) panel.enter(folder)
            else failed.visible = true
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: Qt.alpha(panel.textColor, 0.18)
    }
    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 10
        Label {
            objectName: "panelTitle"
            text: panel.heading
            textFormat: Text.PlainText
            font.family: panel.bodyFont.family
            font.pixelSize: panel.bodyFont.pixelSize > 0 ? panel.bodyFont.pixelSize + 1 : 14
            font.bold: true
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Button {
                objectName: "upButton"
                text: "\u2191"
                font: panel.bodyFont
                enabled: panel.parentOf(panel.current) !== ""
                onClicked: panel.enter(panel.parentOf(panel.current))
            }
            // What the accept button takes: the entry chosen, else the folder shown.
            Label {
                objectName: "place"
                text: decodeURIComponent(panel.taken().toString().replace(/^file:\/\//, ""))
                textFormat: Text.PlainText
                font: panel.bodyFont
                elide: Text.ElideMiddle
                Layout.fillWidth: true
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: "transparent"
            border.width: 1
            border.color: Qt.alpha(panel.textColor, 0.18)
            ListView {
                id: list
                objectName: "entries"
                anchors.fill: parent
                anchors.margins: 1
                clip: true
                model: entries
                ScrollBar.vertical: ScrollBar {}
                delegate: ItemDelegate {
                    required property url fileUrl
                    required property string fileName
                    required property bool fileIsDir
                    objectName: "entry"
                    width: list.width
                    text: fileName
                    font: panel.bodyFont
                    highlighted: panel.chosen === fileUrl
                    background: Rectangle {
                        color: parent.highlighted ? panel.accentColor : "transparent"
                    }
                    contentItem: Label {
                        text: parent.text + (fileIsDir ? "/" : "")
                        textFormat: Text.PlainText
                        font: panel.bodyFont
                        color: parent.highlighted ? panel.onAccentColor : panel.textColor
                        elide: Text.ElideRight
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: panel.chosen = fileUrl
                    onDoubleClicked: if (fileIsDir) panel.enter(fileUrl)
                }
            }
        }
        RowLayout {
            visible: panel.createFolders
            Layout.fillWidth: true
            spacing: 8
            TextField {
                id: newName
                objectName: "newFolderName"
                placeholderText: "New folder"
                font: panel.bodyFont
                Layout.fillWidth: true
                onTextEdited: failed.visible = false
            }
            Button {
                objectName: "newFolderButton"
                text: "Create"
                font: panel.bodyFont
                enabled: panel.maker !== null && panel.maker.validName(newName.text)
                onClicked: {
                    panel.maker.make(panel.current, newName.text)
                    newName.text = ""
                }
            }
        }
        Label {
            id: failed
            objectName: "newFolderFailed"
            visible: false
            text: "The folder could not be made here."
            textFormat: Text.PlainText
            font: panel.bodyFont
            color: panel.accentColor
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Item { Layout.fillWidth: true }
            Button {
                objectName: "cancelButton"
                text: "Cancel"
                font: panel.bodyFont
                onClicked: panel.finish("")
            }
            Button {
                objectName: "acceptButton"
                text: panel.prompt !== "" ? panel.prompt : "Choose"
                font: panel.bodyFont
                highlighted: true
                onClicked: panel.finish(panel.taken())
            }
        }
    }
    Shortcut { sequence: "Escape"; onActivated: panel.finish("") }
}
)";

// Makes new folders for the panel off the main thread (the folder shown may be on a share that
// stopped answering) and tells the panel when each is there.
class FolderMaker final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // A name that makes one folder inside the one shown: not empty, no "/", not "." or "..".
    Q_INVOKABLE bool validName(const QString& name) const {
        // Blanks at the ends are ignored, so " " is refused as empty and " .. " as "..", while
        // "..." passes. make trims in the same way, so the name checked is the name used. The
        // Create button is enabled by this same check.
        const QString trimmed = name.trimmed();
        return !trimmed.isEmpty() && !trimmed.contains(u'/') && trimmed != u"." && trimmed != u"..";
    }
    Q_INVOKABLE void make(const QUrl& parent, const QString& name) {
        // The check is repeated because make can be called without the button's. A URL that is not
        // local has an empty local path, which would turn "new" into "/new" and put the folder in
        // the root.
        if (!validName(name) || !parent.isLocalFile()) {
            // The refusal is sent before make returns. The panel then clears the name field, but
            // textEdited comes only from the user's own edits, so the failure label just shown
            // stays until the next one.
            emit made(QUrl(), false);
            return;
        }
        // Fixes the place at the moment of the click: moving elsewhere before the result comes
        // does not change where the folder is made. With "/home/a" shown, " New " gives
        // "/home/a/New".
        const QString path = parent.toLocalFile() + u'/' + name.trimmed();
        // mkdir makes one level and returns false when the name exists already or the parent is
        // gone, so both are reported as failures. The work captures a copy of the path and not
        // this object, so it shares no state with the panel's thread; this is used only in the
        // part that gets the result.
        offMain(
            this, [path] { return QDir().mkdir(path); },
            [this, path](bool ok) { emit made(QUrl::fromLocalFile(path), ok); });
    }

signals:
    void made(const QUrl& folder, bool ok);
};

// Where the panel opens: the folder asked for, else the home folder. Only the path is formed
// here; the folder is read by the panel's list off the main thread.
QUrl startFolder(const QString& wanted) {
    const QString start = wanted.isEmpty() ? realHome() : wanted;
    // cleanPath drops a trailing slash and resolves "..": "/home/a/../b/" becomes "/home/b". The
    // panel finds a parent by cutting the last slash and what follows it, so with a trailing slash
    // left on, the first press of the up button would only lead to the same folder.
    return QUrl::fromLocalFile(QDir::cleanPath(start));
}

} // namespace

// Returns once the window is shown; the answer comes later through done, when the user accepts,
// cancels or closes. Where the panel cannot be made, done is called with no path before choose
// returns, so a caller must be ready for both.
void QuickFolderPanel::choose(const Request& request, Done done) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        done(std::nullopt);
        return;
    }
    QQmlComponent component(&quickEngine());
    component.setData(kFolderPanelQml,
                      QUrl(QStringLiteral("qrc:/dovane/platform/FolderPanel.qml")));
    const AlertLook look = alertLook();
    // Has no parent yet, because the panel that will own it needs it as an initial property; until
    // setParent below, this function must delete it itself.
    auto* maker = new FolderMaker;
    const QVariantMap props{{QStringLiteral("heading"), request.message},
                            {QStringLiteral("prompt"), request.prompt},
                            {QStringLiteral("startFolder"), startFolder(request.startIn)},
                            {QStringLiteral("files"), request.files},
                            {QStringLiteral("createFolders"), request.createFolders},
                            {QStringLiteral("maker"), QVariant::fromValue<QObject*>(maker)},
                            {QStringLiteral("windowColor"), look.window},
                            {QStringLiteral("textColor"), look.text},
                            {QStringLiteral("accentColor"), look.accent},
                            {QStringLiteral("onAccentColor"), look.onAccent},
                            {QStringLiteral("buttonColor"), look.button},
                            {QStringLiteral("bodyFont"), look.font}};
    // Values given at creation are in place before the bindings are first evaluated, so the list
    // model starts on the wanted folder rather than being moved there afterwards. The component
    // may go out of scope: the panel made from it lives on.
    QObject* panel = component.createWithInitialProperties(props);
    if (!panel) {
        delete maker;
        done(std::nullopt);
        return;
    }
    maker->setParent(panel);
    paintControls(*panel, look);
    // From here the reply deletes the panel once it has answered, and the maker goes with it. In
    // the QML, finish sets answered before it closes the window, because closing calls finish("")
    // through onClosing; in the other order an accepted folder would be followed by a cancel.
    answerOnce(*panel, std::move(done));
    if (auto* window = qobject_cast<QQuickWindow*>(panel)) {
        // Done before show, while the focus is still elsewhere: once the panel has it, ownerWindow
        // would return the panel itself and nothing would be placed.
        placeOverOwner(*window);
        window->show();
    }
}

} // namespace platform

#include "QuickFolderPanel.moc"
