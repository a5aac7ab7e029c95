#pragma once
#include <QColor>
#include <QStringView>
#include <array>

// The palette of every screen: named colour pairs (light, dark), the two status-dot colours and
// the label-pill rows, as packed 0xRRGGBB values. Plain data and arithmetic; the QML side is
// ThemeColors.
namespace Theme {

using Packed = quint32;

struct Row {
    const char16_t* name;
    Packed light;
    Packed dark;
};

inline constexpr std::array<Row, 13> table{{
    {u"bg", 0xF6F3EE, 0x1B1612},
    {u"fg", 0x26231F, 0xF3E9DC},
    {u"mute", 0x6E6A65, 0xB3A392},
    {u"line", 0xE8E3DB, 0x2C251E},
    {u"soft", 0xEFEBE4, 0x261F19},
    {u"dash", 0xD3CCC1, 0x4A3F34},
    {u"accent", 0x2767CC, 0xF5A524},
    {u"onacc", 0xFFFFFF, 0x1B1000},
    {u"okText", 0x1A7A48, 0x6FD39A},
    {u"warnText", 0x8A4B00, 0xF0B455},
    {u"errText", 0xB3261E, 0xF28B82},
    {u"on", 0xFFFFFF, 0x3A332B},
    {u"swon", 0x34C759, 0x30D158},
}};

inline constexpr Packed okDot = 0x1E9E5A;
inline constexpr Packed warnDot = 0xE8A317;

struct Triple {
    Packed bg;
    Packed fg;
    Packed bd;
};
struct PillRow {
    Triple l;
    Triple d;
};

inline constexpr std::array<PillRow, 6> pillTable{{
    {{0xE6EBF2, 0x244B7A, 0xB3C2D6}, {0x4A3410, 0xF6CE7A, 0x7C5A1B}},
    {{0xECE6EE, 0x5B3A62, 0xCFC0D3}, {0x3B2A22, 0xF0BDA0, 0x6A4A38}},
    {{0xE1EAE3, 0x2B5A3F, 0xB2C9B8}, {0x2A3A25, 0xB8DDA3, 0x4A6A3F}},
    {{0xF0E8D6, 0x6B4F12, 0xD8C79B}, {0x2B3340, 0xB4C9E8, 0x475A78}},
    {{0xEEDFD8, 0x7A3F2A, 0xD8BAAE}, {0x402530, 0xF0B0C2, 0x74404F}},
    {{0xE6E4EE, 0x443A74, 0xC5C0DC}, {0x33283F, 0xD0BDEB, 0x5A4575}},
}};

// The first row named exactly `name`; nullptr for a name outside the table.
const Row* row(QStringView name);

// The value of a pair in the current appearance: dark only when the appearance is dark.
constexpr Packed pick(Packed light, Packed dark, bool isDark) {
    return isDark ? dark : light;
}

// An sRGB colour of full opacity.
QColor ns(Packed packed);

// The pill row of a label: the sum of its UTF-16 code units, modulo the number of rows, so the
// same name always gets the same colours.
qint64 pillIndex(QStringView name);

// The pill colours of a label in one appearance.
Triple pillColors(QStringView name, bool isDark);

} // namespace Theme
