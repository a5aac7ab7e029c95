/*
 * Finds the donut slice under a click from the slices' values, counting a slice without one as 0.
 */
#include "ui/pro/ProCharts.h"

#include "ui/pro/ProPalette.h"

#include <QVariantMap>

int ProCharts::sliceAt(const QVariantList& slices, qreal size, qreal line, qreal x, qreal y) {
    QList<double> values;
    for (const QVariant& slice : slices)
        values.append(slice.toMap().value(QStringLiteral("value")).toDouble());
    return DonutGeometry::sliceAt(values, size, line, {x, y}).value_or(-1);
}
