#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which message files an export holds: its manifest, or a listing of its ".eml" files.
namespace MailIndex {

struct Candidates {
    std::vector<std::string> paths; // relative, normalised (Beneath::normalised), each once
    std::int64_t rejected = 0;      // manifest entries refused
    bool operator==(const Candidates&) const = default;
};

// A manifest larger than this is not one an export wrote (two million messages fit).
inline constexpr std::int64_t kMaxManifestBytes = 512LL * 1024 * 1024;

// `base` is the export folder followed by "/". None when the list cannot be known now (the
// manifest cannot be read, is no regular file (a link, FIFO or device is never followed or
// waited on), is larger than kMaxManifestBytes, or only its cloud placeholder is there).
std::optional<Candidates> candidates(const std::string& base);

// The first field of every record of a MANIFEST.csv, the header left out, from the text given a
// piece at a time, cut anywhere.
class FirstFields {
public:
    void feed(std::string_view piece);
    std::vector<std::string> finish();

private:
    void startParsing();
    void parse(std::string_view piece);
    void endRecord();
    static bool isHeader(const std::string& text);

    std::vector<std::string> fields_;
    std::string field_;
    std::string head_; // the first bytes, until they show whether a byte-order mark begins
    bool started_ = false;
    bool firstRecord_ = true;
    bool pastComma_ = false;
    bool inQuotes_ = false;
    bool quoteSeen_ = false; // a quote inside quotes, its meaning decided by the next character
};

// The first fields of a whole MANIFEST.csv.
std::vector<std::string> manifestFirstFields(std::string_view data);

} // namespace MailIndex
