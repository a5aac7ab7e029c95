#pragma once
#include <QObject>

// The engine's size estimate of an export choice.
struct ExportEstimate {
    Q_GADGET
    Q_PROPERTY(qint64 lo MEMBER lo)
    Q_PROPERTY(qint64 est MEMBER est)
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(bool sure MEMBER sure)

public:
    qint64 lo = 0;  // lower bound in bytes
    qint64 est = 0; // estimate in bytes
    int count = 0;  // messages
    bool sure = false;

    bool operator==(const ExportEstimate&) const = default;
};
