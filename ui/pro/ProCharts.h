#pragma once
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The chart geometry for QML: which slice of a donut a click hits.
class ProCharts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The index in `slices` (maps with a "value") under (x, y) of a donut `size` wide with a
    // ring `line` thick; -1 off the ring.
    Q_INVOKABLE static int sliceAt(const QVariantList& slices, qreal size, qreal line, qreal x,
                                   qreal y);
};
