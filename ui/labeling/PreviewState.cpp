/*
 * Works out a folder's preview phase from the flow's failed, loaded and loading collections.
 * rows() asks phase() first, so messages are given out only in the "rows" phase.
 */
#include "ui/labeling/PreviewState.h"

#include <QVariantMap>

void PreviewState::setFolder(const QString& id) {
    if (id == folder_) return;
    folder_ = id;
    emit stateChanged();
}

QString PreviewState::phase() const {
    if (!model()) return {};
    // The order decides overlaps: a failure wins over a read still listed as loading.
    if (model()->labeling()->previewFailed().contains(folder_)) return QStringLiteral("failed");
    const auto it = model()->labeling()->previews().constFind(folder_);
    // A folder with no entry counts as reading even if no read has begun, and a reload hides the
    // older rows. Past this check the iterator is valid to dereference.
    if (it == model()->labeling()->previews().constEnd() ||
        model()->labeling()->previewLoading().contains(folder_))
        return QStringLiteral("reading");
    return it->isEmpty() ? QStringLiteral("empty") : QStringLiteral("rows");
}

QVariantList PreviewState::rows() const {
    if (phase() != QLatin1String("rows")) return {};
    QVariantList out;
    for (const PreviewRow& row : model()->labeling()->previews().value(folder_))
        out.append(
            QVariantMap{{QStringLiteral("subject"), row.subject},
                        {QStringLiteral("line"), row.sender + QStringLiteral(" · ") + row.when}});
    return out;
}

QList<QMetaObject::Connection> PreviewState::follow(Model& m) {
    return on(m.labeling(), &LabelingFlow::previewsChanged, &LabelingFlow::previewLoadingChanged,
              &LabelingFlow::previewFailedChanged);
}
