#pragma once
#include "ui/illustrations/FlowAnimView.h"

#include <vector>

// The labelling illustration: in each 1.7-second round a sheet slides from one pile under a
// rubber stamp, is marked in a label colour and slides on to the other pile; the colour moves on
// every round through the four label colours. Still: the marked sheet under the raised stamp.
class StampLabelView : public FlowAnimView {
public:
    struct ColorKeys {
        std::vector<double> times; // fractions of the colour round
        std::vector<quint32> colors;
    };
    // The colour round's key frames with its changes `shift` seconds later.
    static ColorKeys colorTimes(double shift);

protected:
    void build(const StampPalette& palette) override;
};
