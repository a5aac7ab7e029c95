#pragma once
#include <QtGlobal>

// The colours of the layer-drawn illustrations in one appearance (0xRRGGBB), and the strength of
// the shadow under a sheet.
struct StampPalette {
    quint32 sheet;
    quint32 sheetEdge;
    quint32 line;       // text lines on a sheet; the floor
    quint32 lineStrong; // a sheet's dot and title
    quint32 stampHandle;
    quint32 stampBody;
    quint32 padRing;
    double shadowAlpha;

    static const StampPalette light;
    static const StampPalette dark;
};

inline constexpr StampPalette StampPalette::light{0xFFFFFF, 0xD3CCC1, 0xE1DCD3, 0xBDB5A8,
                                                  0x3A4254, 0x2B3243, 0xE4E2DC, 0.16};
inline constexpr StampPalette StampPalette::dark{0x2C251E, 0x4A3F34, 0x443A30, 0x6F6252,
                                                 0xC9C4BA, 0xA9A397, 0x2E2B27, 0.5};
