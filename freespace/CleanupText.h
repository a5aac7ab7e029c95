#pragma once
#include <QString>
#include <QStringList>

// How the free-space side compares texts: names listed from disk and names the engine reports
// may use different Unicode normal forms for the same accented text, so texts are equal when
// their NFC forms are, and map keys are made of NFC forms.
namespace Cleanup {

// The NFC form; ASCII text comes back as it is without being copied.
QString nfc(const QString& text);

// Equal under canonical equivalence.
bool sameText(const QString& a, const QString& b);
bool sameTexts(const QStringList& a, const QStringList& b);

// Order by the Unicode scalar values of the NFC forms (UTF-16 order differs for characters
// beyond the first plane).
bool codePointLess(const QString& a, const QString& b);

} // namespace Cleanup
