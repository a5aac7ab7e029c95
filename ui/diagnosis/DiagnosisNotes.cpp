/*
 * Both notes are read from the model's health flow on each call and no copy is kept, so a change
 * of either only has to emit notesChanged for bindings to read again; without a model they are
 * empty.
 */
#include "ui/diagnosis/DiagnosisNotes.h"

#include "foundation/AppInfo.h"

QList<QMetaObject::Connection> DiagnosisNotes::follow(Model& model) {
    return {
        connect(model.health(), &HealthFlow::logsNoteChanged, this, &DiagnosisNotes::notesChanged),
        connect(model.health(), &HealthFlow::diagMailNoteChanged, this,
                &DiagnosisNotes::notesChanged)};
}

void DiagnosisNotes::reread() {
    emit notesChanged();
}

QString DiagnosisNotes::logsNote() const {
    return model() ? model()->health()->logsNote().value_or(QString()) : QString();
}

QString DiagnosisNotes::mailNote() const {
    return model() ? model()->health()->diagMailNote().value_or(QString()) : QString();
}

QString DiagnosisNotes::supportEmail() {
    return AppInfo::supportEmail();
}
