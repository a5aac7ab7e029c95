/*
 * Asks the engine for a tab-separated report in a private temporary file and turns it into sorted
 * rows with estimated sizes and a total. The file path and the in-memory path both feed a line
 * reader and then take its result once. Estimates wait until the last line has been read, because
 * the mean body size may arrive after the rows it applies to. Reading the progress fraction is
 * independent of this and shares only the strict decimal parser.
 */
#include "freespace/SizeReport.h"

#include "base/RegularFile.h"
#include "engine/Engine.h"
#include "engine/UserTemp.h"
#include "foundation/Saturating.h"
#include "foundation/TableReading.h"

#include <QFile>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace SizeReport {
namespace {

constexpr qint64 kDefaultMean = 30000;
// A report lists the folders and categories of one account; beyond these it is damage.
constexpr int64_t kMaxReportBytes = 16ll * 1024 * 1024;
constexpr size_t kMaxLineBytes = 64 * 1024;
constexpr int64_t kMaxProgressBytes = 4096;

// A decimal number: optional sign, digits with an optional fraction (or a fraction alone),
// optional exponent. Words such as "inf" or "nan" are no numbers.
std::optional<double> decimal(QStringView text) {
    qsizetype i = 0;
    const auto digits = [&] {
        const qsizetype start = i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        return i - start;
    };
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // "-" do not.
    qsizetype mantissa = digits();
    if (i < text.size() && text[i] == u'.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return std::nullopt;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
        if (digits() == 0) return std::nullopt;
    }
    // Trailing text refuses the whole field, even a blank: "12 " is no number here.
    if (i != text.size()) return std::nullopt;
    // from_chars takes no "+", and reads the C locale's form whatever the process's locale is.
    const QByteArray ascii = text.mid(text.startsWith(u'+') ? 1 : 0).toLatin1();
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.constData(), ascii.constData() + ascii.size(),
                                              value, std::chars_format::general);
    if (error == std::errc::result_out_of_range)
        return ascii.startsWith('-') ? -HUGE_VAL : HUGE_VAL;
    if (error != std::errc() || end != ascii.constData() + ascii.size()) return std::nullopt;
    return value;
}

// Truncated toward zero; beyond 64 bits it stops at the limit.
qint64 number(QStringView text) {
    // A field that is no number counts as 0, so one bad field does not lose its row.
    const std::optional<double> v = decimal(text);
    if (!v) return 0;
    // A double holds 2^63 exactly but not 2^63 - 1, so the tests compare with the power itself.
    // Converting a double outside the range of qint64 is undefined, which is why both ends are
    // caught first. "1e19" gives the largest value and "-2.9" gives -2.
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (*v >= limit) return std::numeric_limits<qint64>::max();
    if (*v <= -limit) return std::numeric_limits<qint64>::min();
    return qint64(*v);
}

qint64 integer(QStringView text) {
    return Tables::readInt(text);
}

// Searches inside the name, not at its start, because the reader passes a row name that already
// has another field and " / " in front.
bool overlapsOthers(const QString& folderName) {
    return folderName.contains(QLatin1String("[Gmail]/")) ||
           folderName.contains(QLatin1String("[Google Mail]/"));
}

// On entry a row's bytes hold what the report gave; the estimated bodies are added on top. With a
// mean of 30000, 10 messages and 500 reported bytes become 300500. Run it once per list, since a
// second run would add the bodies again. Equal sizes are ordered by name, descending, so the order
// does not depend on that of the report.
void estimate(QList<Row>& rows, qint64 mean) {
    for (Row& row : rows)
        row.bytes = Saturating::add(Saturating::mul(row.count, mean), row.bytes);
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.bytes != b.bytes ? a.bytes > b.bytes : a.name > b.name;
    });
}

// Reads the report line by line, so a file need not be held whole.
class Reader {
public:
    void line(QStringView text) {
        if (text.endsWith(u'\r')) text.chop(1); // a CR LF report reads as an LF one
        if (text.isEmpty()) return;
        // Empty fields are kept by the split, so f[0] exists and the later fields keep their
        // positions.
        const QList<QStringView> f = text.split(u'\t');
        const QStringView kind = f[0];
        if (kind == u"F" && f.size() >= 6) {
            Row row{f[1].toString() + QStringLiteral(" / ") + f[3].toString(), integer(f[4]),
                    number(f[5])};
            // Noted before the count is tested, so a Gmail-style folder without messages still
            // marks the result as overlapping.
            overlapping_ = overlapping_ || overlapsOthers(row.name);
            if (row.count > 0) folders_.append(std::move(row));
        } else if (kind == u"C" && f.size() >= 4) {
            // Unlike folders, categories stay in the list when their count is 0.
            categories_.append({f[1].toString(), integer(f[2]), number(f[3])});
        } else if (kind == u"M" && f.size() >= 2) {
            // A mean below 1 is ignored and the earlier one kept; of several valid "M" lines the
            // last wins.
            if (const qint64 v = number(f[1]); v >= 1) mean_ = v;
        }
    }

    // Call it once, after the last line: it moves the lists out of the reader. The total is taken
    // from the folders, after their estimates are in.
    Result result() {
        Result r;
        estimate(folders_, mean_);
        estimate(categories_, mean_);
        for (const Row& row : folders_) {
            Saturating::addTo(r.total.count, row.count);
            Saturating::addTo(r.total.bytes, row.bytes);
        }
        r.folders = std::move(folders_);
        r.categories = std::move(categories_);
        r.meanBody = mean_;
        r.overlapping = overlapping_;
        return r;
    }

private:
    QList<Row> folders_, categories_;
    qint64 mean_ = kDefaultMean;
    bool overlapping_ = false;
};

// The file was made empty before the run, and every account has at least its Inbox: a report
// still empty is one the engine never wrote.
std::optional<Result> readReport(const QString& path) {
    Reader reader;
    bool written = false, valid = true;
    const auto status = RegularFile::forEachLine(
        QFile::encodeName(path).toStdString(), kMaxReportBytes, kMaxLineBytes,
        [&](std::string_view bytes) {
            written = true;
            const QByteArrayView line(bytes.data(), qsizetype(bytes.size()));
            // One line of bad UTF-8 voids the whole report: later lines are no longer parsed, and
            // rows already gathered are dropped below.
            if (!line.isValidUtf8()) valid = false;
            if (valid) reader.line(QString::fromUtf8(line));
        });
    if (status != RegularFile::Contents::Status::ok || !written || !valid) return std::nullopt;
    return reader.result();
}

} // namespace

Result parse(const QString& text) {
    Reader reader;
    for (const QStringView line : QStringView(text).split(u'\n'))
        reader.line(line);
    return reader.result();
}

std::optional<Result> measure(const QString& account, const QString& progressFile) {
    const QString out =
        UserTemp::makePrivateFile(QStringLiteral("dovane-size-"), QStringLiteral(".tsv"));
    if (out.isEmpty()) return std::nullopt;
    QStringList arguments{QStringLiteral("size-report"), out, account};
    if (!progressFile.isEmpty()) arguments.append(progressFile);
    std::optional<Result> result;
    if (Engine::runSync(arguments).startsWith(QLatin1String("OK"))) result = readReport(out);
    // Comes after the read and outside the condition, so the file goes both on success and on
    // failure.
    QFile::remove(out);
    return result;
}

std::optional<double> fraction(const QString& file) {
    const RegularFile::Contents contents = RegularFile::read(
        QFile::encodeName(file).toStdString(), kMaxProgressBytes, RegularFile::Over::refuse);
    if (contents.status != RegularFile::Contents::Status::ok) return std::nullopt;
    const QByteArrayView bytes(contents.bytes.data(), qsizetype(contents.bytes.size()));
    if (!bytes.isValidUtf8()) return std::nullopt;
    // Trimming removes a final newline, which decimal() would otherwise refuse as part of the
    // total.
    const QString text = QString::fromUtf8(bytes).trimmed();
    const QList<QStringView> parts = QStringView(text).split(u'\t');
    if (parts.size() < 3 || parts[0] != u"P") return std::nullopt;
    const std::optional<double> done = decimal(parts[1]), total = decimal(parts[2]);
    if (!done || !total || !(*total > 0)) return std::nullopt;
    const double f = *done / *total;
    // Two numbers too large for a double make infinity over infinity, which is not a number.
    // Written as a negation, the test catches that as well. 30 of 120 gives 0.25, and 150 of 120
    // is cut to 1.
    if (!(f > 0)) return 0.0; // below 0, or not a number
    return std::min(f, 1.0);
}

} // namespace SizeReport
