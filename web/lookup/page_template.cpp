/*
 * Fills page templates and prepares text that goes into them. fillTemplate searches an upper-case
 * copy of the page while it cuts text out of the original, and sends what a handler returns
 * straight to the output. The other three functions work on single values: they encode markup
 * characters, filter link addresses by scheme and repair UTF-8. Nothing here keeps state between
 * calls.
 */
#include "web/lookup/page_template.h"

#include <QString>
#include <cctype>

namespace zv::web {

namespace {

std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::string fillTemplate(const std::string& page, const TagHandler& handler) {
    // Changes case byte for byte, so an offset found in the copy fits the original too.
    const std::string folded = upper(page);
    std::string out;
    out.reserve(page.size() + 1024);
    std::size_t at = 0;
    while (at < page.size()) {
        const std::size_t open = folded.find("<WC@", at);
        if (open == std::string::npos)
            break;
        // The name ends at the first blank, slash or closing bracket; anything else inside the tag
        // is skipped.
        const std::size_t name_end = folded.find_first_of("> \t\r\n/", open + 4);
        const std::size_t open_end =
            name_end == std::string::npos ? std::string::npos : folded.find('>', name_end);
        if (open_end == std::string::npos)
            break;
        const std::string name = page.substr(open + 1, name_end - open - 1);
        // The first closing tag of that name ends the contents. Tags inside the contents reach the
        // handler unfilled.
        const std::string close = "</" + upper(name) + ">";
        const std::size_t close_at = folded.find(close, open_end + 1);
        out.append(page, at, open - at);
        if (close_at == std::string::npos) {
            // A tag without its end encloses nothing.
            out += handler(name, std::string());
            at = open_end + 1;
            continue;
        }
        out += handler(name, page.substr(open_end + 1, close_at - open_end - 1));
        at = close_at + close.size();
    }
    out.append(page, at, std::string::npos);
    return out;
}

std::string htmlEncode(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string safeLinkAddress(const std::string& url) {
    std::string start;
    for (char c : url) {
        if (c == ':')
            break;
        if (static_cast<unsigned char>(c) <= ' ')
            return {};  // blanks or controls before the scheme hide one
        start += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // No colon was met, so there is no scheme; an empty address ends here as well.
    if (start.size() == url.size())
        return {};
    return start == "http" || start == "https" || start == "mailto" ? url : std::string();
}

std::string validUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

}  // namespace zv::web
