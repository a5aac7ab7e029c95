#pragma once
#include "model/Model.h"

#include <QCoreApplication>
#include <QPointer>

#include <thread>

// Runs `work` on a thread of its own (a hung volume must not hold a shared pool), then `then`
// with its result on the main thread, unless the model is gone by then.
template <class Work, class Then> void offMain(Model* model, Work work, Then then) {
    QPointer<Model> self(model);
    std::thread([self, work = std::move(work), then = std::move(then)] {
        auto result = work();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, then, result = std::move(result)] {
                if (self) then(*self, result);
            },
            Qt::QueuedConnection);
    }).detach();
}
