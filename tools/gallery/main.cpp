// The control gallery. `--shot FILE` saves the window as an image once it has settled, then
// quits; the appearance comes from DOVANE_APPEARANCE as in the program. The controls that need
// the model get one on a temporary support folder, so the user's own settings stay untouched,
// or on a prepared one (`--home DIR`). `--page NAME` shows the gallery page NAME.qml instead of
// the controls, for a screen in a chosen state. `--frames DIR` writes frames of the
// illustrations at fixed moments instead. `--ask-quit` closes the window during an export, so
// the quit question shows over it (`--ask-quit-ended` then ends the export while it is open);
// `--screen` saves the whole screen, alerts included.
#include "IllustrationFrames.h"
#include "WindowShot.h"
#include "model/Model.h"
#include "ui/ModelSingleton.h"
#include "ui/root/QuitGuard.h"
#include "ui/webview/WebViews.h"
#include "ui/window/AlertTheme.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <memory>

Q_IMPORT_QML_PLUGIN(Dovane_UiPlugin)

namespace {

// Only a plain file name: the page is looked up inside the gallery's own resources.
bool isPageName(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9]*$"));
    return plain.match(name).hasMatch();
}

} // namespace

int main(int argc, char* argv[]) {
    QTemporaryDir tempHome;
    if (!tempHome.isValid()) return 1;
    QString home = tempHome.path();
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "--home") == 0) home = QFile::decodeName(argv[i + 1]);
    // Set before the application and the model read it.
    qputenv("DOVANE_HOME", QFile::encodeName(home));
    Ui::prepareWebViews();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Dovane Gallery"));
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption shot(QStringLiteral("shot"),
                                  QStringLiteral("Save the window to FILE and quit."),
                                  QStringLiteral("FILE"));
    parser.addOption(shot);
    const QCommandLineOption mode(QStringLiteral("mode"),
                                  QStringLiteral("Working mode to show: standard, advanced, pro."),
                                  QStringLiteral("MODE"), QStringLiteral("advanced"));
    parser.addOption(mode);
    const QCommandLineOption homeOption(
        QStringLiteral("home"), QStringLiteral("Support folder to show (default: a new one)."),
        QStringLiteral("DIR"));
    parser.addOption(homeOption);
    const QCommandLineOption page(QStringLiteral("page"),
                                  QStringLiteral("Gallery page to show in place of the controls."),
                                  QStringLiteral("NAME"), QStringLiteral("Gallery"));
    parser.addOption(page);
    const QCommandLineOption frames(
        QStringLiteral("frames"),
        QStringLiteral("Write frames of the illustrations into DIR and quit."),
        QStringLiteral("DIR"));
    parser.addOption(frames);
    // A screen of a run as it looks midway: the step to show (its place in the enumeration) and
    // what the work reports, and how long the screen runs before the shot.
    const QCommandLineOption step(QStringLiteral("step"),
                                  QStringLiteral("Step of the run flows to show, by number."),
                                  QStringLiteral("N"));
    parser.addOption(step);
    const QCommandLineOption progress(QStringLiteral("progress"),
                                      QStringLiteral("Fraction the running work reports."),
                                      QStringLiteral("FRACTION"));
    parser.addOption(progress);
    const QCommandLineOption progressLabel(QStringLiteral("progress-label"),
                                           QStringLiteral("Item the running work reports."),
                                           QStringLiteral("TEXT"));
    parser.addOption(progressLabel);
    const QCommandLineOption wait(QStringLiteral("wait"),
                                  QStringLiteral("Milliseconds before the shot is taken."),
                                  QStringLiteral("MS"), QStringLiteral("1500"));
    parser.addOption(wait);
    const QCommandLineOption askQuit(
        QStringLiteral("ask-quit"),
        QStringLiteral("Close the page's window while an export runs, so the quit question shows; "
                       "--shot then saves the whole screen."));
    parser.addOption(askQuit);
    const QCommandLineOption askQuitEnded(
        QStringLiteral("ask-quit-ended"),
        QStringLiteral("As --ask-quit, the export then ending while the question is open."));
    parser.addOption(askQuitEnded);
    const QCommandLineOption wholeScreen(
        QStringLiteral("screen"),
        QStringLiteral("With --shot, save the whole screen, so alerts over the page show too."));
    parser.addOption(wholeScreen);
    parser.process(app);
    if (parser.isSet(frames)) return writeIllustrationFrames(parser.value(frames)) ? 0 : 1;
    if (!isPageName(parser.value(page))) {
        std::fprintf(stderr, "not a page name: %s\n", qPrintable(parser.value(page)));
        return 2;
    }

    Model model;
    if (const std::optional<AppMode> m = appModeFromRaw(parser.value(mode))) model.setMode(*m);
    if (parser.isSet(step)) model.setStep(Step(parser.value(step).toInt()));
    if (parser.isSet(progress)) model.setProgress(parser.value(progress).toDouble());
    model.setProgressLabel(parser.value(progressLabel));
    QQmlApplicationEngine engine;
    Ui::provideModel(engine, model);
    WindowShot windowShot;
    engine.rootContext()->setContextProperty(QStringLiteral("windowShot"), &windowShot);
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Dovane/Gallery/%1.qml").arg(parser.value(page))));
    if (engine.rootObjects().isEmpty()) return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    if (!window) return 1;

    // Alerts a page opens take the theme's look, as the program's do.
    Ui::useThemeForAlerts(engine);
    std::unique_ptr<QuitGuard> guard;
    const bool asking = parser.isSet(askQuit) || parser.isSet(askQuitEnded);
    if (asking || parser.isSet(wholeScreen)) Ui::useThemeForAlerts(engine);
    if (asking) {
        model.setStep(Step::exporting);
        guard = std::make_unique<QuitGuard>(*window, model, [] {});
        QTimer::singleShot(500, window, [window] { window->close(); });
    }
    if (parser.isSet(askQuitEnded))
        QTimer::singleShot(800, &model, [&model] { model.setStep(Step::exportDone); });

    if (parser.isSet(shot)) {
        const QString file = parser.value(shot);
        const bool screen = asking || parser.isSet(wholeScreen);
        // Long enough for the fonts to load and the first frames (and hover easings) to settle.
        QTimer::singleShot(parser.value(wait).toInt(), window, [window, file, screen] {
            const QImage image =
                screen ? window->screen()->grabWindow(0).toImage() : window->grabWindow();
            if (image.isNull() || !image.save(file)) {
                std::fprintf(stderr, "could not save %s\n", qPrintable(file));
                QCoreApplication::exit(1);
                return;
            }
            QCoreApplication::exit(0);
        });
    }
    return QGuiApplication::exec();
}
