#pragma once
#include "ui/kit/ModelReader.h"

// The diagnostics page's notes (empty while there is none) and the support address.
class DiagnosisNotes : public ModelReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString logsNote READ logsNote NOTIFY notesChanged)
    Q_PROPERTY(QString mailNote READ mailNote NOTIFY notesChanged)
    Q_PROPERTY(QString supportEmail READ supportEmail CONSTANT)
public:
    using ModelReader::ModelReader;

    QString logsNote() const;
    QString mailNote() const;
    static QString supportEmail();

signals:
    void notesChanged();

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;
    void reread() override;
};
