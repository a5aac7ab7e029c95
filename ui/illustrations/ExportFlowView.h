#pragma once
#include "export/Dest.h"
#include "ui/illustrations/FlowAnimView.h"

// The export illustration: every second a sheet leaves the envelope, arcs over and drops into the
// symbol of the destination (a folder, a cloud folder, a server or a drive), which bumps while a
// check badge pops up. Still: the open envelope, one sheet in mid-air and the badge.
class ExportFlowView : public FlowAnimView {
public:
    DestKind kind() const { return kind_; }
    // A different kind is built at once; the same kind changes nothing.
    void setKind(DestKind kind);

    // The small sheet that flies: 58 by 70, a title bar and four text lines.
    static Layer miniSheet(const StampPalette& palette);

protected:
    void build(const StampPalette& palette) override;

private:
    DestKind kind_ = DestKind::custom;
};
