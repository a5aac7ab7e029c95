#pragma once
#include <QString>

// Writes still frames of the illustrations, each drawn at a fixed moment, as PNG files into
// `folder` (created when missing), in light and dark. Returns false when a file could not be
// written.
bool writeIllustrationFrames(const QString& folder);
