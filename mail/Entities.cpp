/*
 * Answers two lookups for HTML character references: a name to its code point, and a number in
 * 0x80-0x9F to the Windows-1252 character. The names sit in one hash table, built on first use
 * from a list whose order gives the codes and from explicit pairs. Matching is exact, so case
 * counts: "Dagger" and "dagger" differ. Both lookups return nothing when there is no mapping,
 * which leaves the choice to the caller.
 */
#include "mail/Entities.h"

#include <array>
#include <unordered_map>

namespace MailParse {

namespace {

// Position is the value: nbsp is 0xA0, iexcl 0xA1 and so on to yuml at 0xFF. A name added, dropped
// or moved shifts the codes after it. The blank ending each piece matters too, as without it two
// names would fuse where the literals join.
constexpr std::string_view kLatin1Names =
    "nbsp iexcl cent pound curren yen brvbar sect uml copy ordf laquo not shy reg macr deg plusmn "
    "sup2 sup3 acute micro para middot cedil sup1 ordm raquo frac14 frac12 frac34 iquest Agrave "
    "Aacute Acirc Atilde Auml Aring AElig Ccedil Egrave Eacute Ecirc Euml Igrave Iacute Icirc Iuml "
    "ETH Ntilde Ograve Oacute Ocirc Otilde Ouml times Oslash Ugrave Uacute Ucirc Uuml Yacute THORN "
    "szlig agrave aacute acirc atilde auml aring aelig ccedil egrave eacute ecirc euml igrave "
    "iacute "
    "icirc iuml eth ntilde ograve oacute ocirc otilde ouml divide oslash ugrave uacute ucirc uuml "
    "yacute thorn yuml";

struct Named {
    std::string_view name;
    char32_t code;
};

// The size must match the number of pairs. A larger one would leave blank entries, and the table
// would then hold an empty name with code 0.
constexpr std::array<Named, 51> kFurther{{
    {"amp", 0x26},      {"lt", 0x3C},       {"gt", 0x3E},       {"quot", 0x22},
    {"apos", 0x27},     {"Abreve", 0x102},  {"abreve", 0x103},  {"Scedil", 0x15E},
    {"scedil", 0x15F},  {"Tcedil", 0x162},  {"tcedil", 0x163},  {"OElig", 0x152},
    {"oelig", 0x153},   {"Scaron", 0x160},  {"scaron", 0x161},  {"Yuml", 0x178},
    {"fnof", 0x192},    {"circ", 0x2C6},    {"tilde", 0x2DC},   {"ensp", 0x2002},
    {"emsp", 0x2003},   {"thinsp", 0x2009}, {"zwnj", 0x200C},   {"zwj", 0x200D},
    {"ndash", 0x2013},  {"mdash", 0x2014},  {"lsquo", 0x2018},  {"rsquo", 0x2019},
    {"sbquo", 0x201A},  {"ldquo", 0x201C},  {"rdquo", 0x201D},  {"bdquo", 0x201E},
    {"dagger", 0x2020}, {"Dagger", 0x2021}, {"bull", 0x2022},   {"hellip", 0x2026},
    {"permil", 0x2030}, {"lsaquo", 0x2039}, {"rsaquo", 0x203A}, {"euro", 0x20AC},
    {"trade", 0x2122},  {"larr", 0x2190},   {"uarr", 0x2191},   {"rarr", 0x2192},
    {"darr", 0x2193},   {"harr", 0x2194},   {"minus", 0x2212},  {"infin", 0x221E},
    {"ne", 0x2260},     {"le", 0x2264},     {"ge", 0x2265},
}};

// Bytes 0x80-0x9F of Windows-1252; 0 marks the five unassigned values.
constexpr std::array<char32_t, 32> kCp1252High{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

const std::unordered_map<std::string_view, char32_t>& entityTable() {
    // The keys are views into string literals, which live as long as the program, so nothing is
    // copied.
    static const std::unordered_map<std::string_view, char32_t> table = [] {
        std::unordered_map<std::string_view, char32_t> t;
        char32_t code = 0xA0;
        size_t pos = 0;
        while (pos < kLatin1Names.size()) {
            size_t end = kLatin1Names.find(' ', pos);
            // The last name has no blank after it and runs to the end of the list.
            if (end == std::string_view::npos) end = kLatin1Names.size();
            t.emplace(kLatin1Names.substr(pos, end - pos), code++);
            pos = end + 1;
        }
        // emplace keeps an existing entry, so a name present in both sources would keep its
        // Latin-1 code.
        for (const auto& n : kFurther)
            t.emplace(n.name, n.code);
        return t;
    }();
    return table;
}

} // namespace

std::optional<char32_t> entityCodePoint(std::string_view name) {
    const auto& table = entityTable();
    auto it = table.find(name);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

std::optional<char32_t> cp1252High(char32_t value) {
    // The range is tested before the table is indexed. 0x85 reads entry 5 and gives U+2026; 0x81
    // reads a 0 and gives nothing.
    if (value < 0x80 || value > 0x9F || kCp1252High[value - 0x80] == 0) return std::nullopt;
    return kCp1252High[value - 0x80];
}

} // namespace MailParse
