#include "freespace/FacetKeys.h"

#include "foundation/TableReading.h"

namespace FacetKeys {

QString folderKey(const Cleanup::Meta& meta) {
    return meta.folder.isEmpty() ? none : meta.folder;
}

int yearKey(const Cleanup::Meta& meta) {
    // A sign would leave at most three digits, below 1900: digits alone decide the same.
    const std::optional<qint64> year = Tables::readDigits(QStringView(meta.received).left(4));
    return year && *year >= 1900 && *year <= 2200 ? int(*year) : 0;
}

QStringList labelKeys(const Cleanup::Meta& meta) {
    return meta.categories.isEmpty() ? QStringList{none} : meta.categories;
}

} // namespace FacetKeys
