#include "mail/IndexCandidates.h"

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

bool refusedManifestPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos) return true;
    const auto parts = components(path);
    return std::find(parts.begin(), parts.end(), "..") != parts.end();
}

Candidates fromManifest(const std::string& data) {
    Candidates out;
    std::unordered_set<std::string> taken;
    for (std::string& field : manifestFirstFields(data)) {
        if (refusedManifestPath(field)) {
            ++out.rejected;
        } else if (taken.insert(field).second) {
            out.paths.push_back(std::move(field));
        }
    }
    return out;
}

bool isListedMessage(std::string_view rel) {
    for (std::string_view part : components(rel))
        if (!part.empty() && part.front() == '.') return false;
    if (rel.size() < 4) return false;
    std::string suffix(rel.substr(rel.size() - 4));
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return suffix == ".eml";
}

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
    if (ec) return {};
    // Byte order of UTF-8 is code-point order.
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

std::vector<std::string> manifestFirstFields(std::string_view data) {
    std::vector<std::string> fields;
    size_t i = 0;
    if (data.starts_with("\xEF\xBB\xBF")) i = 3;
    std::string field;
    bool pastComma = false;
    bool inQuotes = false;
    bool firstRecord = true;
    const auto endRecord = [&] {
        if (!field.empty()) {
            std::string text = MailParse::Utf8::repair(field).text;
            std::string lower = text;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (!(firstRecord && lower == "path")) fields.push_back(std::move(text));
            firstRecord = false;
        }
        field.clear();
        pastComma = false;
        inQuotes = false;
    };
    for (; i < data.size(); ++i) {
        const char c = data[i];
        if (inQuotes) {
            if (c == '"' && i + 1 < data.size() && data[i + 1] == '"') {
                if (!pastComma) field += '"';
                ++i;
            } else if (c == '"') {
                inQuotes = false;
            } else if (!pastComma) {
                field += c;
            }
        } else if (c == '\n' || c == '\r') {
            endRecord();
        } else if (c == '"') {
            inQuotes = true;
        } else if (c == ',') {
            pastComma = true;
        } else if (!pastComma) {
            field += c;
        }
    }
    endRecord();
    return fields;
}

std::optional<Candidates> candidates(const std::string& base) {
    RegularFile::Contents manifest =
        RegularFile::read(base + "MANIFEST.csv", kMaxManifestBytes, RegularFile::Over::refuse);
    if (manifest.status == RegularFile::Contents::Status::unreadable) return std::nullopt;
    if (manifest.status == RegularFile::Contents::Status::ok) return fromManifest(manifest.bytes);
    if (exists(base + ".MANIFEST.csv.icloud")) return std::nullopt;
    return Candidates{listMessages(base), 0};
}

} // namespace MailIndex
