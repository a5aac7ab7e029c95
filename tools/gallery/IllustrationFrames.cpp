/*
 * Renders the illustrations off screen and saves each one as a PNG, in a light pass and then a
 * dark one. Each pass makes a Writer that runs the envelope, the flows and the stamp in turn. Both
 * view-based sets go through one shared routine that rebuilds the view before drawing it, and
 * every drawing ends in the same step that fills the background, paints and saves. A failed save
 * is remembered and the work goes on, so one run reports every frame it could not write.
 */
#include "IllustrationFrames.h"

#include "export/Dest.h"
#include "ui/illustrations/ExportFlowView.h"
#include "ui/illustrations/NIconPainter.h"
#include "ui/illustrations/StampLabelView.h"
#include "ui/theme/Palette.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <functional>

namespace {

constexpr int side = 600;

struct Writer {
    QDir folder;
    bool dark;
    // Starts true and only ever turns false, so one failed save marks the whole pass even when
    // later frames succeed.
    bool ok = true;

    // One frame on the window's background, as the screens show it.
    void frame(const QString& name, const std::function<void(QPainter&)>& draw) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        const Theme::Row* bg = Theme::row(u"bg");
        image.fill(Theme::ns(Theme::pick(bg->light, bg->dark, dark)));
        {
            // The inner block ends the painter before the image is saved; a painter still active
            // could leave drawing unfinished.
            QPainter painter(&image);
            draw(painter);
        }
        const QString file =
            folder.filePath(name + (dark ? QStringLiteral("-dark") : QStringLiteral("-light")) +
                            QStringLiteral(".png"));
        if (!image.save(file)) {
            std::fprintf(stderr, "could not save %s\n", qPrintable(file));
            ok = false;
        }
    }

    void envelope() {
        // The moment becomes part of the name: 0.3 in the dark pass gives envelope-t0.3-dark.png.
        for (double t : {0.3, 2.5, 4.7, 6.3})
            frame(QStringLiteral("envelope-t%1").arg(t),
                  [&](QPainter& p) { NIconPainter::draw(p, QSizeF(side, side), t, dark); });
        frame(QStringLiteral("envelope-still"),
              [&](QPainter& p) { NIconPainter::draw(p, QSizeF(side, side), 0, dark, true); });
    }

    // The view built for this appearance, animated or still, drawn at `times`.
    void layers(const QString& name, FlowAnimView& view, std::initializer_list<double> times) {
        // Appearance and stillness are set before rebuild(), and the view is rebuilt again once it
        // turns still.
        view.setDark(dark);
        view.setStill(false);
        view.rebuild();
        for (double t : times)
            frame(QStringLiteral("%1-t%2").arg(name).arg(t),
                  [&](QPainter& p) { view.paint(p, QSizeF(side, side), t); });
        view.setStill(true);
        view.rebuild();
        frame(name + QStringLiteral("-still"),
              [&](QPainter& p) { view.paint(p, QSizeF(side, side), 0); });
    }

    void flows() {
        const std::pair<const char*, DestKind> kinds[]{
            {"icloud", DestKind::icloud},       {"cloud", DestKind::cloud},
            {"network", DestKind::network},     {"external", DestKind::external},
            {"documents", DestKind::documents}, {"custom", DestKind::custom}};
        for (const auto& [name, kind] : kinds) {
            ExportFlowView view;
            view.setKind(kind);
            layers(QStringLiteral("flow-") + QLatin1String(name), view, {0.3, 0.9, 1.5});
        }
    }

    void stamp() {
        StampLabelView view;
        layers(QStringLiteral("stamp"), view, {0.2, 0.76, 1.3, 2.5});
    }
};

} // namespace

bool writeIllustrationFrames(const QString& folder) {
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "could not make %s\n", qPrintable(folder));
        return false;
    }
    bool ok = true;
    // Each pass writes 34 files: 5 of the envelope, 6 flows with 4 each, and 5 of the stamp.
    for (bool dark : {false, true}) {
        Writer writer{QDir(folder), dark};
        writer.envelope();
        writer.flows();
        writer.stamp();
        ok = ok && writer.ok;
    }
    return ok;
}
