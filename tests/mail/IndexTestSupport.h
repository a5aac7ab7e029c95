/*
 * Helpers for tests of the mail index: they build paths under the test's base folder, write
 * message files there and query a database from outside the program. A test typically fills in an
 * Eml, passes its text() to write() and, after indexing, compares the result with what sqliteCli()
 * returns.
 */
#pragma once
#include "mail/MailIndex.h"
#include "tests/support/TestHome.h"

#include <QProcess>
#include <QStringList>

#include <ostream>

#include <string>

namespace MailIndex {
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BuildResult. Otherwise a failed comparison would not print these counts.
inline void PrintTo(const BuildResult& r, std::ostream* os) {
    *os << "{indexed " << r.indexed << ", skipped " << r.skipped << ", removed " << r.removed
        << ", failed " << r.failed << (r.cancelled ? ", cancelled}" : "}");
}
} // namespace MailIndex

namespace index_testing {

inline std::string base() {
    return testing_support::baseDir().toStdString();
}

// An export folder under the test's base folder (not created).
inline std::string exportRoot(const std::string& name = "Export") {
    return base() + "/exports/" + name;
}

// The length is passed explicitly, so data with zero bytes is written whole and not cut at the
// first one.
inline void write(const std::string& path, const std::string& data) {
    testing_support::writeFile(QString::fromStdString(path),
                               QByteArray(data.data(), static_cast<qsizetype>(data.size())));
}

// A small message file. With `attachment`, a multipart message carrying one file of that name.
struct Eml {
    std::string subject = "Hello";
    std::string body = "Plain body text.";
    // The offset matters when comparing times: this is 12:05:09 UTC.
    std::string date = "Tue, 3 Mar 2020 14:05:09 +0200";
    std::string from = "Alice <alice@example.com>";
    std::string to = "Bob <bob@example.com>";
    std::string cc;
    std::string attachment;

    // Lines end in CRLF and an empty line closes the headers, as mail format requires. The fields
    // go in unescaped, so a quote in the attachment name would end the filename early, and a body
    // line starting with --b1 would end its part.
    std::string text() const {
        std::string out = "From: " + from + "\r\nTo: " + to + "\r\n";
        if (!cc.empty()) out += "Cc: " + cc + "\r\n";
        out += "Subject: " + subject + "\r\nDate: " + date + "\r\nMIME-Version: 1.0\r\n";
        if (attachment.empty())
            return out + "Content-Type: text/plain; charset=utf-8\r\n\r\n" + body + "\r\n";
        return out +
               "Content-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n--b1\r\n"
               "Content-Type: text/plain; charset=utf-8\r\n\r\n" +
               body +
               "\r\n--b1\r\nContent-Type: application/pdf\r\nContent-Disposition: attachment; "
               "filename=\"" +
               attachment + "\"\r\nContent-Transfer-Encoding: base64\r\n\r\nSGVsbG8=\r\n--b1--\r\n";
    }
};

// The sqlite3 command-line tool's answer to `sql` on `file`, trimmed.
inline std::string sqliteCli(const std::string& file, const std::string& sql) {
    QProcess p;
    // The arguments go to the tool without a shell, so the SQL needs no shell quoting. Only
    // standard output is returned: if the tool cannot start, the answer is empty, just as for a
    // query without rows.
    p.start("sqlite3", {QString::fromStdString(file), QString::fromStdString(sql)});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed().toStdString();
}

} // namespace index_testing
