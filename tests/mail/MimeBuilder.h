// Builders of small MIME messages for the parser tests.
#pragma once

#include <string>

namespace mailtest {

// A multipart/mixed message whose parts are given whole (headers, empty line, body).
inline std::string mixed(const std::string& parts, bool closed = true,
                         const std::string& boundary = "B") {
    std::string m = "Subject: s\nContent-Type: multipart/mixed; boundary=\"" + boundary + "\"\n\n";
    m += parts;
    if (closed) m += "--" + boundary + "--\n";
    return m;
}

inline std::string part(const std::string& headers, const std::string& body,
                        const std::string& boundary = "B") {
    return "--" + boundary + "\n" + headers + "\n\n" + body + "\n";
}

// Multiparts nested `levels` deep, a text leaf at the bottom.
inline std::string nested(int levels) {
    std::string inner = "Content-Type: text/plain\n\nleaf\n";
    for (int level = levels; level > 0; --level) {
        std::string b = "b" + std::to_string(level);
        inner = "Content-Type: multipart/mixed; boundary=" + b + "\n\n--" + b + "\n" + inner +
                "--" + b + "--\n";
    }
    return "Subject: deep\n" + inner;
}

} // namespace mailtest
