/*
 * Handles the choice of what to export and turns it into the list file handed to the engine. Items
 * are chosen per account and narrowed by a range of years, or messages are chosen by category when
 * the mode is 1. Counts inside a range come from the year data of each item, with the scan's sent
 * items as a fallback. Categories come from an engine run of their own, which writes a file that
 * is read back once the answer arrives.
 */
#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "foundation/Saturating.h"
#include "foundation/TableReading.h"
#include "foundation/Tables.h"
#include "model/ExportRunFlow.h"
#include "model/Model.h"
#include "platform/Clock.h"

#include <QFile>
#include <QPointer>

#include <algorithm>

namespace {

// Case- and accent-blind comparison form, the same in every locale.
QString folded(const QString& text) {
    // Decomposition splits an accented letter into its base and a mark, and the mark is dropped:
    // "Școală" becomes "Scoala", then "scoala".
    QString out;
    for (QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing) out.append(c);
    return out.toCaseFolded();
}

// Whether `name` is a by-year label of one of `yearLabels`: the label, one space, a year after
// 1899.
bool isYearLabel(const QString& name, const QSet<QString>& yearLabels) {
    // Both sides must be folded already. A label that fails only moves on to the next: with labels
    // "x" and "x y", the name "x y 2020" fails on the first and matches the second.
    for (const QString& label : yearLabels) {
        if (!name.startsWith(label + u' ')) continue;
        const QString rest = name.mid(label.size() + 1);
        const bool digits = !rest.isEmpty() && std::all_of(rest.begin(), rest.end(), [](QChar c) {
            return c >= u'0' && c <= u'9';
        });
        if (!digits) continue;
        qsizetype first = 0; // leading zeros do not make a number larger
        while (first + 1 < rest.size() && rest[first] == u'0')
            ++first;
        const QStringView year = QStringView(rest).sliced(first);
        // The length is tested first, so toInt never sees a number too large for it. "x 02024" is
        // cut to "2024" and passes; "x 1899" does not; "x 12345" passes on length alone.
        if (year.size() > 4 || year.toInt() > 1899) return true;
    }
    return false;
}

// `text` without the spaces and tabs at both ends.
QString trimSpacesTabs(const QString& text) {
    qsizetype from = 0, to = text.size();
    while (from < to && (text[from] == u' ' || text[from] == u'\t'))
        ++from;
    // For text of blanks alone, `from` has reached the end already, so this loop does not run and
    // the result is empty.
    while (to > from && (text[to - 1] == u' ' || text[to - 1] == u'\t'))
        --to;
    return text.mid(from, to - from);
}

} // namespace

void ExportRunFlow::startExport() {
    if (model_.cleanupBlocks()) return;
    model_.setErrorText(std::nullopt);
    model_.setMessage(std::nullopt);
    // Items from an earlier scan are used again; only an empty list starts a new scan, which is
    // given the same step to lead to.
    if (!exportItems().isEmpty()) {
        model_.setStep(Step::exportPick);
        return;
    }
    model_.scan()->startScan(Step::exportPick);
}

void ExportRunFlow::setAllExport(bool on, const QString& acc) {
    QList<ExportItem> items = exportItems();
    for (ExportItem& item : items)
        if (item.acc == acc) item.selected = on;
    setExportItems(items);
}

bool ExportRunFlow::exportRangeIsAll() const {
    return exportFrom() == 0 && exportTo() == 0;
}

QString ExportRunFlow::exportRangeText() const {
    return QString::number(exportFrom()) + u':' + QString::number(exportTo());
}

bool ExportRunFlow::inExportRange(int year) const {
    // Zero leaves that end open: from 2019 to 0 takes 2019 and every later year. Both ends are
    // inclusive.
    return (exportFrom() == 0 || year >= exportFrom()) && (exportTo() == 0 || year <= exportTo());
}

// The number of messages of `item` inside the range, or nothing when it cannot be told, which
// differs from a known zero.
std::optional<qint64> ExportRunFlow::exportShown(const ExportItem& item) const {
    if (exportRangeIsAll()) return item.count;
    const auto counts = yearData().constFind(item.id);
    qint64 sum = 0;
    if (counts != yearData().constEnd()) {
        // Undated messages never lie inside a range.
        for (auto it = counts->byYear.begin(); it != counts->byYear.end(); ++it)
            if (inExportRange(it.key())) Saturating::addTo(sum, it.value());
        return sum;
    }
    // Without year data only sent items can still be counted, since the scan lists them by year.
    // No match there gives 0, not unknown.
    if (item.kind != QLatin1String("sent")) return std::nullopt;
    for (const SentItem& s : model_.scan()->sentItems())
        if (s.fid == item.fid && inExportRange(s.year)) Saturating::addTo(sum, s.count);
    return sum;
}

bool ExportRunFlow::exportRangeUnknown() const {
    if (exportRangeIsAll()) return false;
    return std::any_of(exportItems().begin(), exportItems().end(), [&](const ExportItem& i) {
        return i.selected && !exportShown(i).has_value();
    });
}

QList<int> ExportRunFlow::exportYearChoices() const {
    const QString acc = activeExportAcc();
    QList<const ExportItem*> items;
    for (const ExportItem& item : exportItems())
        if (item.acc == acc) items.append(&item);
    // The exact list of years needs year data for all items of the account; one item without it
    // leads to the unbroken run of years below.
    const bool allCounted =
        !items.isEmpty() && std::all_of(items.begin(), items.end(), [&](const ExportItem* i) {
            return yearData().contains(i->id);
        });
    if (allCounted) {
        QSet<int> years;
        for (const ExportItem* item : items)
            for (int year : yearData().value(item->id).byYear.keys())
                years.insert(year);
        // The ends of the range join the list even when no message has that year, so the current
        // choice can still be shown.
        if (exportFrom() > 0) years.insert(exportFrom());
        if (exportTo() > 0) years.insert(exportTo());
        if (!years.isEmpty()) {
            QList<int> list(years.begin(), years.end());
            std::sort(list.begin(), list.end(), std::greater<>());
            return list;
        }
    }
    const int current = platform::clock().now().toLocalTime().date().year();
    std::optional<int> earliest;
    for (const SentItem& s : model_.scan()->sentItems())
        if (s.acc == acc && (!earliest || s.year < *earliest)) earliest = s.year;
    int low = earliest.value_or(current - 10);
    if (exportFrom() > 0) low = std::min(low, exportFrom());
    if (exportTo() > 0) low = std::min(low, exportTo());
    QList<int> list;
    // With 2025 as the current year, no sent items and no range, low is 2015 and the list runs
    // from 2025 down to 2015. The inner minimum keeps the current year in the list even if `low`
    // lies after it.
    for (int year = current; year >= std::min(low, current); --year)
        list.append(year);
    return list;
}

ExportRunFlow::TextSet ExportRunFlow::dovaneCategoryNames() const {
    TextSet names;
    for (const ConfigRow& row : model_.health()->configRows()) {
        if (row.kind == QLatin1String("F") || row.kind == QLatin1String("D")) {
            names.insert(row.value);
        } else if (row.kind == QLatin1String("S")) {
            // An S row holds several names between commas, while F and D rows hold one name each.
            for (const QString& part : row.value.split(u',', Qt::SkipEmptyParts))
                names.insert(part);
        }
    }
    return names;
}

QList<CatItem> ExportRunFlow::selectedCategories() const {
    QList<CatItem> out;
    for (const CatItem& c : catItems())
        if (c.selected) out.append(c);
    return out;
}

void ExportRunFlow::loadCategories() {
    if (catsLoading()) return;
    setCatsLoading(true);
    // The old file goes first, so that a run that writes nothing is not taken for a fresh list.
    QFile::remove(Paths::categories());
    engine().run({QStringLiteral("categories"), Paths::categories()},
                 [self = QPointer<ExportRunFlow>(this)](const QString& answer) {
                     if (self) self->categoriesLoaded(answer);
                 });
}

void ExportRunFlow::categoriesLoaded(const QString& answer) {
    // Cleared before the error check, since loadCategories does nothing while it is set and a
    // failed load could otherwise not be repeated.
    setCatsLoading(false);
    if (const auto error = model_.engineError(answer)) {
        model_.setErrorText(*error);
        return;
    }
    const QString text = Tables::readUtf8(Paths::categories()).value_or(QString());
    QSet<QString> ours;
    for (const QString& name : dovaneCategoryNames())
        ours.insert(folded(name));
    QSet<QString> yearLabels;
    for (const ConfigRow& row : model_.health()->configRows())
        if (row.kind == QLatin1String("Y")) yearLabels.insert(folded(row.value));
    // The list is built anew, so the selection is carried over by exact name; a category that is
    // gone loses it.
    QSet<QString> wasSelected;
    for (const CatItem& c : catItems())
        if (c.selected) wasSelected.insert(c.name);

    QList<CatItem> items;
    for (const QString& line : Tables::splitLines(text)) {
        const QString name = trimSpacesTabs(line);
        if (name.isEmpty()) continue;
        const QString f = folded(name);
        items.append(
            {name, ours.contains(f) || isYearLabel(f, yearLabels), wasSelected.contains(name)});
    }
    setCatItems(items);
}

QByteArray ExportRunFlow::exportListText() const {
    QStringList lines;
    if (exportMode() == 1) {
        // Every account is listed in this mode, whatever items are selected in it.
        for (const QString& acc : exportAccounts())
            lines.append(QStringLiteral("A\t") + Tables::cleanField(acc));
        for (const CatItem& c : selectedCategories())
            lines.append(QStringLiteral("C\t") + Tables::cleanField(c.name));
    } else {
        for (const ExportItem& item : exportItems()) {
            if (!item.selected) continue;
            // When the count inside the range is unknown, the item's full count is written, which
            // can be higher than what the range holds.
            const qint64 expected = exportShown(item).value_or(item.count);
            lines.append(QStringList{QStringLiteral("E"), Tables::cleanField(item.fid),
                                     Tables::cleanField(item.kind), Tables::cleanField(item.rel),
                                     QString::number(expected)}
                             .join(u'\t'));
        }
    }
    // No lines give an empty file, not a lone line break; otherwise the last line ends with one
    // too.
    return lines.isEmpty() ? QByteArray() : (lines.join(u'\n') + u'\n').toUtf8();
}

bool ExportRunFlow::writeExportList() {
    Paths::ensure();
    return Files::writeAtomic(Paths::spec(), exportListText());
}

QStringList ExportRunFlow::exportAccounts() const {
    QStringList names;
    for (const ExportItem& item : exportItems())
        names.append(item.acc);
    return model_.unique(names);
}

int ExportRunFlow::exportSelectedIn(const QString& acc) const {
    return int(std::count_if(exportItems().begin(), exportItems().end(),
                             [&](const ExportItem& i) { return i.acc == acc && i.selected; }));
}
