#pragma once
#include <QString>

#include <optional>

// One line of a staging folder's names files: the file key + ".eml" in `folder` is, or is to
// be, named `name`.
struct NameLine {
    QString folder; // absolute, ends with "/"
    QString key;    // the engine's digits
    QString name;   // ends with ".eml"

    // A line of three TAB fields whose folder lies inside `root` (ending with "/"), without a
    // ".." component; none for any other line.
    static std::optional<NameLine> parse(const QString& line, const QString& root);
};

// Whether `text` is one or more ASCII digits.
bool isDigitKey(const QString& text);
