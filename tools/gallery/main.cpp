// The control gallery. `--shot FILE` saves the window as an image once it has settled, then
// quits; the appearance comes from DOVANE_APPEARANCE as in the program. The controls that need
// the model get one on a temporary support folder, so the user's own settings stay untouched.
#include "model/Model.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(Dovane_UiPlugin)

int main(int argc, char* argv[]) {
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    qputenv("DOVANE_HOME", QFile::encodeName(home.path()));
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
    parser.process(app);

    Model model;
    if (const std::optional<AppMode> m = appModeFromRaw(parser.value(mode))) model.setMode(*m);
    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("model"), &model);
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Dovane/Gallery/Gallery.qml")));
    if (engine.rootObjects().isEmpty()) return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    if (!window) return 1;

    if (parser.isSet(shot)) {
        const QString file = parser.value(shot);
        // Long enough for the fonts to load and the first frames (and hover easings) to settle.
        QTimer::singleShot(1500, window, [window, file] {
            const QImage image = window->grabWindow();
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
