/*
 * Gives QML dialogs an engine, an owner window, colours and a way to answer their caller.
 * runPathDialog builds a dialog from QML text, ties its finished signal to a reply object and
 * opens it. The reply turns the URL into a local path or none, releases the dialog and calls the
 * caller's function.
 */
#include "platform/QuickDialogs.h"

#include "platform/Alerts.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QUrl>
#include <QWindow>

namespace platform {
namespace {

// Hands a dialog's answer to the caller once and then lets the dialog go.
class DialogReply final : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const std::optional<QString>&)>;
    DialogReply(QObject* dialog, Done done) : QObject(dialog), done_(std::move(done)) {}

public slots:
    void finished(const QUrl& answer) {
        if (!done_) return;
        // The function is moved to a local and the member cleared, since a moved-from
        // std::function has no defined value. A second answer, even one raised inside done, then
        // stops at the check above.
        const Done done = std::move(done_);
        done_ = nullptr;
        // Deletion waits for the event loop, so the dialog and this child of it still exist while
        // done runs.
        parent()->deleteLater();
        done(answer.isLocalFile() ? std::optional(answer.toLocalFile()) : std::nullopt);
    }

private:
    Done done_;
};

DialogReply* replyTo(QObject& dialog, DialogReply::Done done) {
    auto* reply = new DialogReply(&dialog, std::move(done));
    // The signal is declared in QML, where the C++ compiler cannot see it, so it is connected by
    // its text signature.
    QObject::connect(&dialog, SIGNAL(finished(QUrl)), reply, SLOT(finished(QUrl)));
    return reply;
}

} // namespace

QQmlEngine& quickEngine() {
    static QQmlEngine* shared = new QQmlEngine(qApp);
    return *shared;
}

QWindow* ownerWindow() {
    if (QWindow* focused = QGuiApplication::focusWindow()) return focused;
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->isVisible()) return w;
    return nullptr;
}

void placeOverOwner(QWindow& dialog) {
    QWindow* owner = ownerWindow();
    if (!owner || owner == &dialog) return;
    dialog.setTransientParent(owner);
    const QRect over = owner->geometry();
    // Half the spare room goes on each side: an owner at x 100 and 1200 wide puts a 560-wide
    // dialog at 100 + 320 = 420. The dialog must have its size by now.
    dialog.setPosition(over.x() + (over.width() - dialog.width()) / 2,
                       over.y() + (over.height() - dialog.height()) / 2);
}

void answerOnce(QObject& dialog, std::function<void(const std::optional<QString>&)> done) {
    replyTo(dialog, std::move(done));
}

void runPathDialog(const char* qml, const QString& name, QVariantMap properties, QWindow* owner,
                   std::function<void(const std::optional<QString>&)> done) {
    if (!owner || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        done(std::nullopt);
        return;
    }
    QQmlComponent component(&quickEngine());
    component.setData(qml, QUrl(QStringLiteral("qrc:/dovane/platform/") + name));
    properties.insert(QStringLiteral("parentWindow"), QVariant::fromValue(owner));
    QObject* dialog = component.createWithInitialProperties(properties);
    if (!dialog) {
        done(std::nullopt);
        return;
    }
    // Connected before opening, so an answer given during open is not lost.
    DialogReply* reply = replyTo(*dialog, std::move(done));
    // A QML type with no public C++ class: opened by name, and answered as cancelled when the
    // call does not reach it.
    if (!QMetaObject::invokeMethod(dialog, "open")) reply->finished(QUrl());
}

void paintControls(QObject& dialog, const AlertLook& look) {
    QColor placeholder = look.text;
    placeholder.setAlphaF(0.45);
    // The Basic controls draw a highlighted button with dark and brightText, hence the accent pair
    // there.
    const std::pair<const char*, QColor> roles[] = {
        {"palette.window", look.window},         {"palette.windowText", look.text},
        {"palette.base", look.window},           {"palette.text", look.text},
        {"palette.button", look.button},         {"palette.buttonText", look.text},
        {"palette.highlight", look.accent},      {"palette.highlightedText", look.onAccent},
        {"palette.dark", look.accent},           {"palette.brightText", look.onAccent},
        {"palette.placeholderText", placeholder}};
    for (const auto& [role, colour] : roles)
        QQmlProperty::write(&dialog, QString::fromLatin1(role), colour);
}

} // namespace platform

#include "QuickDialogs.moc"
