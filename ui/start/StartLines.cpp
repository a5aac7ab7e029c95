/*
 * Works out the start page's texts at each read and announces them in two groups, so a new error
 * text does not make the configuration and scan lines re-read. `reread` announces both groups.
 */
#include "ui/start/StartLines.h"

#include "model/Fmt.h"

QList<QMetaObject::Connection> StartLines::follow(Model& model) {
    return {
        connect(model.health(), &HealthFlow::configRowsChanged, this, &StartLines::linesChanged),
        connect(model.health(), &HealthFlow::statusChanged, this, &StartLines::linesChanged),
        connect(&model, &Model::errorTextChanged, this, &StartLines::errorTextChanged)};
}

void StartLines::reread() {
    emit linesChanged();
    emit errorTextChanged();
}

QString StartLines::outlookLine() const {
    // The account is taken from the first configuration row alone; without a model or rows the
    // general text stands in.
    if (!model() || model()->health()->configRows().isEmpty())
        return AT(QStringLiteral("start.outlook"));
    const QString account = model()->accLabel(model()->health()->configRows().constFirst().acc);
    return AT(QStringLiteral("start.outlookAcc"), {{"a", account}});
}

QString StartLines::lastScanLine() const {
    const QString lastScan = model() ? model()->health()->status().lastScan : QString();
    // No model and no recorded scan both end here, so an empty stamp is never formatted.
    if (lastScan.isEmpty()) return AT(QStringLiteral("start.never"));
    return AT(QStringLiteral("start.lastScan"), {{"d", Fmt::stamp(lastScan)}});
}

QString StartLines::errorText() const {
    return model() ? model()->errorText().value_or(QString()) : QString();
}
