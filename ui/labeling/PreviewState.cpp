#include "ui/labeling/PreviewState.h"

#include <QVariantMap>

void PreviewState::setFolder(const QString& id) {
    if (id == folder_) return;
    folder_ = id;
    emit stateChanged();
}

QString PreviewState::phase() const {
    if (!model()) return {};
    if (model()->previewFailed().contains(folder_)) return QStringLiteral("failed");
    const auto it = model()->previews().constFind(folder_);
    if (it == model()->previews().constEnd() || model()->previewLoading().contains(folder_))
        return QStringLiteral("reading");
    return it->isEmpty() ? QStringLiteral("empty") : QStringLiteral("rows");
}

QVariantList PreviewState::rows() const {
    if (phase() != QLatin1String("rows")) return {};
    QVariantList out;
    for (const PreviewRow& row : model()->previews().value(folder_))
        out.append(
            QVariantMap{{QStringLiteral("subject"), row.subject},
                        {QStringLiteral("line"), row.sender + QStringLiteral(" · ") + row.when}});
    return out;
}

QList<QMetaObject::Connection> PreviewState::follow(Model& m) {
    return on(&m, &Model::previewsChanged, &Model::previewLoadingChanged,
              &Model::previewFailedChanged);
}
