/*
 * Turns a file name read from an export's lists into an open file: plainName judges the text
 * first, and only then does Beneath::Root open it below the export folder.
 */
#include "freespace/ExportFile.h"

#include <QFile>

namespace Cleanup {
namespace {

bool plainName(const QString& relative) {
    if (relative.isEmpty() || relative.startsWith(u'/') || !relative.endsWith(u".eml"))
        return false;
    for (const QChar c : relative)
        if (c == u'\0' || c == u'\t' || c == u'\r' || c == u'\n') return false;
    // Splitting keeps empty parts, so "a//b.eml" fails here, as does "a/../b.eml"; "a..b.eml"
    // passes.
    for (const QStringView part : QStringView(relative).split(u'/'))
        if (part.isEmpty() || part == u"." || part == u"..") return false;
    return true;
}

} // namespace

ExportFiles::ExportFiles(const QString& root) : folder_(QFile::encodeName(root).toStdString()) {}

std::optional<Beneath::File> ExportFiles::open(const QString& relative) const {
    if (!plainName(relative)) return std::nullopt;
    Beneath::File file = folder_.open(QFile::encodeName(relative).toStdString());
    if (!file.isOpen()) return std::nullopt;
    return file;
}

} // namespace Cleanup
