/*
 * Decides which files of an export belong in the index: those named in the first field of each
 * manifest row or, without a manifest, the .eml files found by walking the folder. FirstFields
 * keeps its quote and comma state between calls to feed, so a record may be split at any byte. Its
 * finish must come last and only once, as it closes the open record and moves the fields out. No
 * result at all, unlike an empty list, means that a manifest exists but can't be read now.
 */
#include "mail/IndexCandidates.h"

#include "base/Beneath.h"
#include "base/RegularFile.h"
#include "mail/Utf8.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <unordered_set>

namespace MailIndex {
namespace {

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Empty parts are kept, so "a//b" gives "a", "" and "b", and an empty path gives one empty part.
// The views point into the caller's text and must not outlive it.
std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Rows are taken in their one spelling, so "./m.eml" and "m.eml" are one file, stored once under
// one folder; a later row for a file already taken is dropped.
Candidates fromManifest(std::vector<std::string> fields) {
    Candidates out;
    // The views stay valid: a field is respelled before its view is taken, and `fields` does not
    // change otherwise until every row is judged.
    std::unordered_set<std::string_view> taken;
    taken.reserve(fields.size());
    std::vector<bool> kept(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        std::optional<std::string> path = Beneath::normalised(fields[i]);
        if (!path) {
            ++out.rejected;
            continue;
        }
        fields[i] = std::move(*path);
        kept[i] = taken.insert(fields[i]).second;
    }
    out.paths.reserve(taken.size());
    for (size_t i = 0; i < fields.size(); ++i)
        if (kept[i]) out.paths.push_back(std::move(fields[i]));
    return out;
}

bool isListedMessage(std::string_view rel) {
    // A leading dot in any part rules the path out, so "a/.b/m.eml" is skipped along with
    // everything else in that folder.
    for (std::string_view part : components(rel))
        if (!part.empty() && part.front() == '.') return false;
    if (rel.size() < 4) return false;
    std::string suffix(rel.substr(rel.size() - 4));
    // The parameter is unsigned because tolower is undefined for negative values other than EOF.
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return suffix == ".eml";
}

// The base must end in '/', because its length is cut off each full path to get the relative one.
// An error drops everything found so far.
std::vector<std::string> listMessages(const std::string& base) {
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    std::error_code ec;
    fs::recursive_directory_iterator it(base, fs::directory_options::skip_permission_denied, ec);
    if (ec) return {};
    for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) return {};
        const std::string& full = it->path().native();
        if (full.size() <= base.size()) continue;
        const std::string rel = full.substr(base.size());
        if (isListedMessage(rel)) found.push_back(rel);
    }
    // A failed increment makes the iterator equal to the end, so the loop stops before its own
    // check and the error is caught here.
    if (ec) return {};
    // Byte order of UTF-8 is code-point order.
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

void FirstFields::feed(std::string_view piece) {
    if (started_) {
        parse(piece);
        return;
    }
    // The start is held until it shows whether it is a byte-order mark.
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    head_.append(piece);
    // At most two bytes wait here, and only while they could still begin the mark.
    if (head_.size() < mark.size() && mark.starts_with(head_)) return;
    startParsing();
}

void FirstFields::startParsing() {
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    started_ = true;
    const std::string head = std::move(head_);
    // A mark left in place would stick to the first field, and a header row "path" would not be
    // recognised.
    parse(std::string_view(head).substr(head.starts_with(mark) ? mark.size() : 0));
}

// A quote inside quotes is judged by the character after it, which may come in a later call, hence
// quoteSeen_ is a member. In "a""b",c the second quote sets it, the third adds one quote to the
// field, and the comma after the last quote closes the quoting and ends the field: a"b.
void FirstFields::parse(std::string_view piece) {
    for (size_t i = 0; i < piece.size(); ++i) {
        const char c = piece[i];
        if (quoteSeen_) {
            // A quote inside quotes: doubled, it stands for itself; else it closed them.
            quoteSeen_ = false;
            if (c == '"') {
                if (!pastComma_) field_ += '"';
                continue;
            }
            inQuotes_ = false;
        }
        if (inQuotes_) {
            if (c == '"')
                quoteSeen_ = true;
            else if (!pastComma_)
                field_ += c;
        } else if (c == '\n' || c == '\r') {
            // For "\r\n" this runs twice; the second record is empty and adds nothing.
            endRecord();
        } else if (c == '"') {
            inQuotes_ = true;
        } else if (c == ',') {
            // The rest of the record is not stored, but its quotes are still followed, so a
            // newline inside a later quoted field does not end the record.
            pastComma_ = true;
        } else if (!pastComma_) {
            field_ += c;
        }
    }
}

std::vector<std::string> FirstFields::finish() {
    // Input that is empty or shorter than the mark may still be held in head_.
    if (!started_) startParsing();
    endRecord();
    return std::move(fields_);
}

void FirstFields::endRecord() {
    quoteSeen_ = false;
    // A record with an empty first field is passed over without counting as the first, so a header
    // after blank lines is still dropped. Further down, "path" is an ordinary file name.
    if (!field_.empty()) {
        std::string text =
            MailParse::Utf8::isValid(field_) ? field_ : MailParse::Utf8::repair(field_).text;
        if (!(firstRecord_ && isHeader(text))) fields_.push_back(std::move(text));
        firstRecord_ = false;
    }
    field_.clear();
    pastComma_ = false;
    inQuotes_ = false;
}

bool FirstFields::isHeader(const std::string& text) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "path";
}

std::vector<std::string> manifestFirstFields(std::string_view data) {
    FirstFields fields;
    fields.feed(data);
    return fields.finish();
}

std::optional<Candidates> candidates(const std::string& base) {
    // Line by line through one buffer: memory follows the rows, not the file.
    RegularFile::LineReader manifest(base + "MANIFEST.csv",
                                     RegularFile::LineReader::kDefaultMaxLine, kMaxManifestBytes);
    FirstFields fields;
    std::string_view line;
    while (manifest.next(line)) {
        fields.feed(line);
        // Ends the record or, inside quotes, becomes part of the field.
        fields.feed("\n");
    }
    if (manifest.status() == RegularFile::Contents::Status::unreadable) return std::nullopt;
    if (manifest.status() == RegularFile::Contents::Status::ok)
        return fromManifest(fields.finish());
    // The placeholder shows that a manifest exists but is not on disk; walking the folder instead
    // could list files it does not name.
    if (exists(base + ".MANIFEST.csv.icloud")) return std::nullopt;
    return Candidates{listMessages(base), 0};
}

} // namespace MailIndex
