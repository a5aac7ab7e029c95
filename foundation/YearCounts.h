#pragma once
#include <QMap>

// Messages per year of one folder or label offered for export, and those without a date.
struct YearCounts {
    QMap<int, qint64> byYear;
    qint64 undated = 0;

    bool operator==(const YearCounts&) const = default;
};
