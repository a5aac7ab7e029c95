/*
 * Maps symbol names to one-character strings for an icon font. One constant table backs both
 * functions: entries() exposes it whole and in order, while glyph() searches it from the top.
 */
#include "ui/theme/SymbolMap.h"

namespace SymbolMap {
namespace {

// The search is linear and exact, so the order matters only to readers of entries(); if a name
// stood here twice, the first row would win. Two names may share a glyph, as "tray" and
// "tray.full" do.
constexpr Entry kEntries[] = {
    {u"arrow.uturn.backward", u"undo", 0xE166},
    {u"building.2", u"business", 0xE0AF},
    {u"calendar", u"event", 0xE878},
    {u"checkmark", u"check", 0xE5CA},
    {u"checkmark.circle", u"check_circle_outline", 0xE92D},
    {u"checkmark.circle.fill", u"check_circle", 0xE86C},
    {u"checkmark.square.fill", u"check_box", 0xE834},
    {u"chevron.down", u"expand_more", 0xE5CF},
    {u"chevron.right", u"chevron_right", 0xE5CC},
    {u"circle", u"radio_button_unchecked", 0xE836},
    {u"exclamationmark", u"priority_high", 0xE645},
    {u"exclamationmark.circle", u"error_outline", 0xE001},
    {u"exclamationmark.triangle", u"warning_amber", 0xF083},
    {u"exclamationmark.triangle.fill", u"warning", 0xE002},
    {u"externaldrive", u"storage", 0xE1DB},
    {u"externaldrive.badge.xmark", u"usb_off", 0xE4FA},
    {u"folder", u"folder", 0xE2C7},
    {u"folder.badge.plus", u"create_new_folder", 0xE2CC},
    {u"gearshape", u"settings", 0xE8B8},
    {u"icloud", u"cloud", 0xE2BD},
    {u"magnifyingglass", u"search", 0xE8B6},
    {u"minus", u"remove", 0xE15B},
    {u"minus.square.fill", u"indeterminate_check_box", 0xE909},
    {u"paperclip", u"attach_file", 0xE226},
    {u"pause.fill", u"pause", 0xE034},
    {u"pencil", u"edit", 0xE3C9},
    {u"plus", u"add", 0xE145},
    {u"server.rack", u"dns", 0xE875},
    {u"shippingbox", u"inventory_2", 0xE1A1},
    {u"sidebar.left", u"view_sidebar", 0xF114},
    {u"square", u"check_box_outline_blank", 0xE835},
    {u"tray", u"inbox", 0xE156},
    {u"tray.full", u"inbox", 0xE156},
    {u"xmark", u"close", 0xE5CD},
    {u"xmark.circle.fill", u"cancel", 0xE5C9},
    {u"xmark.octagon.fill", u"report", 0xE160},
};

} // namespace

std::span<const Entry> entries() {
    // The span views static storage, so it stays valid for the whole run and owns nothing.
    return kEntries;
}

QString glyph(QStringView name) {
    for (const Entry& e : kEntries)
        if (name == QStringView(e.name)) {
            const char32_t cp = e.codePoint;
            // The length must be given: without it fromUcs4 reads on to a terminating zero, which
            // a single code point lacks. "chevron.down" becomes the one character U+E5CF.
            return QString::fromUcs4(&cp, 1);
        }
    return {};
}

} // namespace SymbolMap
