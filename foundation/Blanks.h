#pragma once
#include <QStringView>

// Blanks as typed into a field or a table: the tab and the Unicode space separators, never a line
// break (a line break typed there is a real difference).
namespace Blanks {

// The text without blanks at either end.
QStringView trim(QStringView text);

} // namespace Blanks
