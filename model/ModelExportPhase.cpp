#include "model/Model.h"

// Both only post to the model's thread: a caller on a worker thread never waits, and nothing
// arrives once the model is gone.
void Model::postPhase(const QString& key, OptionalNumber fraction) {
    QMetaObject::invokeMethod(
        this,
        [this, key, fraction] {
            setPhaseText(t(key));
            setProgress(fraction);
            setProgressLabel({});
        },
        Qt::QueuedConnection);
}

void Model::postProgress(OptionalNumber fraction) {
    QMetaObject::invokeMethod(
        this, [this, fraction] { setProgress(fraction); }, Qt::QueuedConnection);
}
