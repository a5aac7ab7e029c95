#pragma once
#include <QString>

// A byte count as a file size in decimal units with one unit word: "512 bytes", "12 KB",
// "1.2 MB", "1.2 GB".
QString fileSizeText(qint64 bytes);
