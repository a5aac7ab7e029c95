/*
 * Builds the stamping scene as a tree of layers and attaches the looping timelines that move it.
 * Motion repeats every D seconds while colours run on a longer loop of T seconds, so each stamping
 * finds the next colour. The two loops stay in step because the colour changes are placed at
 * multiples of D, shifted where a change must wait for the sheet to land. The still scene uses the
 * same layers without timelines.
 */
#include "ui/illustrations/StampLabelView.h"

#include <algorithm>
#include <utility>

namespace {

constexpr quint32 padColor = 0x3B96FF;
constexpr double D = FlowAnimView::D; // seconds of one stamping
const QPointF inputAt(66, 176);
const QPointF outputAt(234, 176);
const QPointF underStamp(150, 176);
const QSizeF markSize(62, 22);

// One key-frame track on its own, repeating every `length` seconds.
Timeline looped(double length, LayerKey key, std::vector<double> times,
                std::vector<KeyValue> values, std::vector<Timing> segments = {}) {
    return Timeline::repeating(
        length, Track::keyed(key, std::move(times), std::move(values), std::move(segments)));
}

Timeline colourRound(double shift) {
    const StampLabelView::ColorKeys keys = StampLabelView::colorTimes(shift);
    std::vector<KeyValue> values;
    for (quint32 colour : keys.colors)
        values.emplace_back(FlowAnimView::c(colour));
    return looped(FlowAnimView::T, LayerKey::fillColor, keys.times, std::move(values));
}

Layer markedSheet(const StampPalette& palette, QPointF at, Layer mark) {
    Layer sheet = FlowAnimView::sheetLayer(palette);
    sheet.position = at;
    // In the sheet's coordinates, so the mark travels and scales with its sheet.
    mark.position = QPointF(52, 52);
    sheet.add(std::move(mark));
    return sheet;
}

Layer stampLayer(const StampPalette& palette, Layer pad) {
    // The box has no shape of its own; it only groups the parts, so that moving or squashing it
    // affects them together. The ring is added after the pad to lie over it.
    Layer stamp = FlowAnimView::shape(QSizeF(70, 84), QPointF(150, 70), {}, QColor());
    stamp.add(
        FlowAnimView::rounded(QRectF(22, 0, 26, 44), 9, FlowAnimView::c(palette.stampHandle)));
    stamp.add(FlowAnimView::rounded(QRectF(14, 40, 42, 12), 5, FlowAnimView::c(palette.stampBody)));
    stamp.add(std::move(pad));
    stamp.add(FlowAnimView::rounded(QRectF(0, 50, 70, 26), 8, QColor(),
                                    FlowAnimView::c(palette.padRing), 1.2));
    return stamp;
}

// The new mark pops in at the stamp's impact; the mark and the pad take the next label colour
// each round, the output pile's top mark as the sheet lands on it.
void colourMarks(Layer& movingMark, Layer& pad, Layer& outputMark) {
    movingMark.opacity = 0;
    // The step from 0.445 to 0.45 lasts 8.5 ms of a 1.7-second round, so the mark seems to appear
    // at once, while the stamp is held down between 0.4 and 0.48.
    movingMark.animate(QStringLiteral("o"),
                       looped(D, LayerKey::opacity, {0, 0.445, 0.45, 1}, {0.0, 0.0, 1.0, 1.0}));
    // Overshoots to 1.3, dips to 0.96 and settles at full size by 0.57, before the sheet leaves at
    // 0.64.
    movingMark.animate(QStringLiteral("s"),
                       looped(D, LayerKey::scale, {0, 0.445, 0.45, 0.51, 0.57, 1},
                              {0.6, 0.6, 1.3, 0.96, 1.0, 1.0},
                              {Timing::linear, Timing::easeOut, Timing::easeInEaseOut,
                               Timing::easeInEaseOut, Timing::linear}));
    movingMark.animate(QStringLiteral("c"), colourRound(0));
    pad.animate(QStringLiteral("c"), colourRound(0));
    // The shift is 0.86 of a 1.7-second round, the moment the moving sheet reaches the pile.
    // Changing earlier would recolour the pile before the new sheet arrives.
    outputMark.animate(QStringLiteral("c"), colourRound(1.462));
}

// The sheet slides under the stamp and on to the output pile; the stamp comes down, squashes
// and rises.
void playRound(Layer& moving, Layer& stamp) {
    // The sheet arrives under the stamp at 0.22, rests until 0.64 and lands at 0.86. The stamp's
    // keys below depend on these: it starts down at 0.22 and is up again at 0.66.
    const std::vector<double> slide{0, 0.22, 0.64, 0.86, 1};
    const std::vector<Timing> pace{Timing::easeOut, Timing::linear, Timing::easeInEaseOut,
                                   Timing::linear};
    moving.animate(QStringLiteral("x"),
                   looped(D, LayerKey::positionX, slide, {66.0, 150.0, 150.0, 234.0, 234.0}, pace));
    moving.animate(QStringLiteral("s"),
                   looped(D, LayerKey::scale, slide, {1.0, 1.04, 1.04, 1.0, 1.0}, pace));
    // Fades out after landing on the matching output sheet, so the jump back to the first pile at
    // the end of the round is not seen.
    moving.animate(QStringLiteral("o"),
                   looped(D, LayerKey::opacity, {0, 0.86, 0.885, 1}, {1.0, 1.0, 0.0, 0.0}));
    stamp.animate(QStringLiteral("y"), looped(D, LayerKey::positionY, {0, 0.22, 0.4, 0.48, 0.66, 1},
                                              {70.0, 70.0, 143.0, 143.0, 70.0, 70.0},
                                              {Timing::linear, Timing::easeIn, Timing::linear,
                                               Timing::easeOut, Timing::linear}));
    stamp.animate(QStringLiteral("sy"),
                  looped(D, LayerKey::scaleY, {0, 0.4, 0.45, 0.5, 1}, {1.0, 1.0, 0.93, 1.0, 1.0},
                         {Timing::linear, Timing::easeOut, Timing::easeOut, Timing::linear}));
}

} // namespace

StampLabelView::ColorKeys StampLabelView::colorTimes(double shift) {
    // The loop opens with the last colour, which carries on from the end of the loop before until
    // the first change.
    ColorKeys keys{{0}, {labelColors.back()}};
    for (std::size_t i = 0; i < labelColors.size(); ++i) {
        const double a = (D * double(i) + shift) / T;
        // Tracks blend between keys, so a sudden change takes two close keys: the old colour just
        // before `a` and the new one just after. With no shift the first would fall at -0.0005; it
        // is raised to 0.00001 so that the times keep rising.
        keys.times.push_back(std::max(a - 0.0005, keys.times.back() + 0.00001));
        keys.colors.push_back(keys.colors.back());
        keys.times.push_back(a + 0.0005);
        keys.colors.push_back(labelColors[i]);
    }
    // Closes the loop, so the last change must come before 1: the shift plus the start of the last
    // round has to stay below T.
    keys.times.push_back(1);
    keys.colors.push_back(keys.colors.back());
    return keys;
}

void StampLabelView::build(const StampPalette& palette) {
    const bool still = builtStill();
    Layer outputMark = markLayer(markSize);
    Layer movingMark = markLayer(markSize);
    Layer pad = rounded(QRectF(0, 50, 70, 26), 8, c(padColor));
    // Has to happen before the marks and the pad are moved into their parents below, after which
    // these variables no longer hold them.
    if (!still) colourMarks(movingMark, pad, outputMark);
    Layer moving = markedSheet(palette, still ? underStamp : inputAt, std::move(movingMark));
    Layer stamp = stampLayer(palette, std::move(pad));
    if (still)
        stamp.position = QPointF(150, 66);
    else
        playRound(moving, stamp);
    Layer floor = rounded(QRectF(8, 222, 284, 5), 2.5, c(palette.line));
    floor.opacity = 0.7;

    // Later layers lie on top: the moving sheet passes over both piles and the marked output
    // sheet, and the stamp comes down over all of them.
    container.add(std::move(floor));
    container.add(pile(inputAt, 4, palette));
    container.add(pile(outputAt, 2, palette));
    container.add(markedSheet(palette, outputAt, std::move(outputMark)));
    container.add(std::move(moving));
    container.add(std::move(stamp));
}
