#pragma once
#include "ui/shell/ModelStateReader.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// What the history tab shows around its list, read from the model: the filter chips of the
// working mode and the one in effect, the "Show paths" switch and the path lines of the advanced
// mode, and the selected row of the pro mode. Its operations write the model's own properties.
class HistoryState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    // Each chip as {value, title}, in order.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY stateChanged)
    Q_PROPERTY(int filter READ filter NOTIFY stateChanged)
    Q_PROPERTY(bool pathsOffered READ pathsOffered NOTIFY stateChanged)
    Q_PROPERTY(bool showPaths READ showPaths NOTIFY stateChanged)
    Q_PROPERTY(bool pathLines READ pathLines NOTIFY stateChanged)
    Q_PROPERTY(bool pro READ pro NOTIFY stateChanged)
    Q_PROPERTY(bool hoverFill READ hoverFill NOTIFY stateChanged)
    // The row picked in the pro mode; "": none, so the first row shown stands for it.
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY stateChanged)
public:
    using ModelStateReader::ModelStateReader;

    QVariantList chips() const;
    int filter() const;
    bool pathsOffered() const;
    bool showPaths() const;
    bool pathLines() const;
    bool pro() const;
    bool hoverFill() const;
    QString selectedId() const;

    Q_INVOKABLE void choose(int filter);
    Q_INVOKABLE void setShowPaths(bool on);
    // A click on a row: picks it in the pro mode, does nothing in the others.
    Q_INVOKABLE void select(const QString& rowId);

    // The rules themselves.
    // The chips' values: all, labeling, exports; and removed (5) but in the standard mode.
    static QList<int> filtersFor(AppMode mode);
    // The stored filter, except that "removed" shows everything while its chip is hidden.
    static int effectiveFilter(int stored, AppMode mode);

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;
};
