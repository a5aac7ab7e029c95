#pragma once
#include "ui/illustrations/Layer.h"
#include "ui/illustrations/StampPalette.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <array>
#include <optional>

class QPainter;

// The base of the layer-drawn illustrations: a 300-point design square (y grows downwards) whose
// layers a subclass builds for the palette of the appearance, or as one still arrangement when
// motion is reduced. Built at the first layout, built again when the appearance changes; every
// build starts the timelines from their beginning. Drawing is a function of the time since the
// build.
class FlowAnimView {
public:
    static constexpr double design = 300;
    static constexpr double D = 1.7; // seconds of one stamping
    static constexpr double T = 6.8; // seconds of the four stampings of one colour round
    static constexpr std::array<quint32, 4> labelColors{0x3B96FF, 0xF5A524, 0x14A38B, 0xE5634D};
    static constexpr double sheetW = 104;
    static constexpr double sheetH = 132;

    virtual ~FlowAnimView() = default;

    static QColor c(quint32 rgb);

    // The appearance the layers were built for; none before the first build.
    std::optional<bool> builtDark() const { return builtDark_; }
    bool isDark() const { return dark_; }
    // The appearance changed: built again when something was built for the other one.
    void setDark(bool dark);
    // Whether motion is reduced; read when building.
    bool still() const { return still_; }
    void setStill(bool still) { still_ = still; }
    bool builtStill() const { return builtStill_; }
    // When the layers were last built (seconds since the epoch): their timelines start there.
    double builtAt() const { return builtAt_; }
    // Builds when nothing is built yet or the layers are for the other appearance.
    void layout();
    void rebuild();
    const Layer& layers() const { return container; }

    // The design square fitted into `size`, centred, as it is `t` seconds after the build.
    void paint(QPainter& painter, QSizeF size, double t) const;

    // A layer of `bounds` centred on `position` that fills `path` (in its own coordinates).
    static Layer shape(QSizeF bounds, QPointF position, QPainterPath path, QColor fill);
    // A box of `rect`'s size with rounded corners, centred on `rect`'s centre.
    static Layer rounded(const QRectF& rect, double radius, QColor fill,
                         std::optional<QColor> stroke = std::nullopt, double width = 1);
    // A paper sheet of 104 by 132 with a dot, a title and text lines.
    static Layer sheetLayer(const StampPalette& palette);
    // `count` sheets, the last one on top at `at`, each one under it 2.5 to the left and 3 lower.
    static Layer pile(QPointF at, int count, const StampPalette& palette);
    // A label mark: a capsule of `size` with a check and a text bar.
    static Layer markLayer(QSizeF size);

protected:
    virtual void build(const StampPalette&) {}

    // Holds everything drawn; emptied before each build.
    Layer container;

private:
    std::optional<bool> builtDark_;
    bool dark_ = false;
    bool still_ = false;
    bool builtStill_ = false;
    double builtAt_ = 0;
};
