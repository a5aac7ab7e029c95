// Fixture access and byte helpers for the mail tests.
#pragma once

#include "tests/support/BuildTree.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace mailtest {

inline std::string dataPath(const std::string& name) {
    return std::string(testing_support::sourceTree()) + "/tests/mail/data/" + name;
}

// A file that cannot be opened gives an empty vector rather than an error, so the callers check
// the line count before they loop.
inline std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string fromHex(const std::string& hex) {
    std::string out;
    // Comparing i + 1, not subtracting from the unsigned size, keeps an empty string out of the
    // loop. An odd last digit is dropped: "C8998" gives the bytes C8 and 99.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

inline std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    // An empty field between two tabs is kept, but nothing follows a last tab: "a\t\tb" gives
    // three fields, "a\t" gives one.
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    return fields;
}

} // namespace mailtest
