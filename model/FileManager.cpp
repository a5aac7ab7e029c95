#include "model/FileManager.h"

#include "model/Model.h"
#include "platform/Workspace.h"

#include <QPointer>

namespace FileManager {
namespace {

// Whether the error shown is the notice of a place that could not be opened, whichever place.
bool showsFailure(const Model& model) {
    const QString notice = model.t(QStringLiteral("err.fileManager"));
    const QString head = notice.left(notice.indexOf(QStringLiteral("{p}")));
    return !head.isEmpty() && model.errorText().value_or(QString()).startsWith(head);
}

platform::Workspace::Done reportFailure(Model& model, const QString& place) {
    return [model = QPointer<Model>(&model), place](bool opened) {
        if (!model) return;
        if (!opened) {
            model->setErrorText(
                model->t(QStringLiteral("err.fileManager"), {{QStringLiteral("p"), place}}));
        } else if (showsFailure(*model)) {
            // The file manager opens places again: the notice no longer holds.
            model->setErrorText(std::nullopt);
        }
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
