#include "model/FileManager.h"

#include "model/Model.h"
#include "platform/Workspace.h"

#include <QPointer>

namespace FileManager {
namespace {

platform::Workspace::Done reportFailure(Model& model, const QString& place) {
    return [model = QPointer<Model>(&model), place](bool opened) {
        if (opened || !model) return;
        model->setErrorText(
            model->t(QStringLiteral("err.fileManager"), {{QStringLiteral("p"), place}}));
    };
}

} // namespace

void openFolder(Model& model, const QString& folder) {
    platform::workspace().openFolder(folder, reportFailure(model, folder));
}

void openFile(Model& model, const QString& file) {
    platform::workspace().openFile(file, reportFailure(model, file));
}

void reveal(Model& model, const QStringList& paths) {
    platform::workspace().reveal(paths, reportFailure(model, paths.value(0)));
}

} // namespace FileManager
