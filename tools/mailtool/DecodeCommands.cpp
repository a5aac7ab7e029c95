// Decoder commands: each reads standard input and writes the text to standard output.
#include "mail/MailParse.h"
#include "tools/mailtool/Commands.h"
#include "tools/mailtool/Output.h"

#include <iostream>

namespace {

using mailtool::Args;
using mailtool::Lines;
using mailtool::shown;

int decodeHeaderCommand(const Args&) {
    std::cout << shown(MailParse::decodeHeader(mailtool::readStdin())) << "\n";
    return 0;
}

int decodeTextCommand(const Args& args) {
    std::optional<std::string_view> charset;
    std::string name = mailtool::option(args, "--charset");
    if (mailtool::hasFlag(args, "--charset")) charset = name;
    std::cout << shown(MailParse::decodeText(mailtool::readStdin(), charset), Lines::kept);
    return 0;
}

int htmlToTextCommand(const Args&) {
    std::cout << shown(MailParse::htmlToText(mailtool::readStdin()), Lines::kept) << "\n";
    return 0;
}

// HTML for a reader of HTML, as the web view gets it; it keeps no control byte but TAB, LF, FF
// and CR.
int safeHtmlCommand(const Args&) {
    std::cout << MailParse::safeHTML(mailtool::readStdin());
    return 0;
}

const bool decodeCommandsAdded =
    mailtool::add(
        {"decode-header", "< VALUE", "decodes a header value (RFC 2047)", &decodeHeaderCommand}) &&
    mailtool::add({"decode-text", "[--charset NAME] < BYTES", "converts body bytes to UTF-8 text",
                   &decodeTextCommand}) &&
    mailtool::add({"html2text", "< HTML", "the plain text of an HTML body", &htmlToTextCommand}) &&
    mailtool::add({"safe-html", "< HTML", "the HTML made safe for the web view", &safeHtmlCommand});

} // namespace
