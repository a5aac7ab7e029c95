#pragma once
#include "model/Flow.h"

// The history as the user takes it away: the history CSV, saved where the user chooses.
class HistoryFlow : public Flow {
    Q_OBJECT
public:
    using Flow::Flow;

    // Asks where to save the history as a CSV file, then writes it off the main thread. A
    // write that fails is told in an alert; what was at the chosen place stays as it was.
    Q_INVOKABLE void exportHistoryCSV();
};
