#pragma once
#include <QString>

// How a folder got its label, as its label pill shows it.
enum class PillState { explicitChoice, inherited, fixed, none };

// "explicit", "inherited", "fixed" or "none", as the screens name the states.
QString rawValue(PillState state);

// One choice of a folder's label menu: the label ("" for no label) and where it comes from:
// "main", "parent", "name", "added" or "none".
struct LabelOption {
    QString text;
    QString hint;

    bool operator==(const LabelOption&) const = default;
};
