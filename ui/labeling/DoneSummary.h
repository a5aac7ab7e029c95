#pragma once
#include "ui/shell/ModelStateReader.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <array>

// What the labeling result screen shows above its table, read from the last labeling run: the
// mark, the summary line, the four totals, the error and, when the run named no folder rows, its
// plain result lines. It only reads.
class DoneSummary : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool warn READ warn NOTIFY stateChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY stateChanged)
    Q_PROPERTY(bool hasRows READ hasRows NOTIFY stateChanged)
    Q_PROPERTY(QVariantList totals READ totals NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(QVariantList plainLines READ plainLines NOTIFY stateChanged)
public:
    using ModelStateReader::ModelStateReader;

    bool warn() const;
    QString summary() const;
    bool hasRows() const;
    QVariantList totals() const;     // {value, label} in the order folders, found, labeled, had
    QString errorText() const;       // empty: none
    QVariantList plainLines() const; // {text, header, first}

    // Done: back to the home step; the result stays for a later look.
    Q_INVOKABLE void finish();

    // The rules themselves.
    // "1,204 messages labeled", with " · 3 errors" when there were errors (never grouped).
    static QString summaryLine(const Model& m, qint64 labelled, int errors);
    // The row count and the sums of found, added and had over every row.
    static std::array<qint64, 4> sums(const QList<ApplyResult>& rows);
    struct PlainLine {
        QString text;
        bool header = false;
        bool operator==(const PlainLine&) const = default;
    };
    // The plain lines grouped under their accounts when every line has one entry and one is
    // named; lines without an account are then left out. Otherwise the lines as they are.
    static QList<PlainLine> plainGroups(const Model& m, const QStringList& results,
                                        const QStringList& accounts);

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;
};
