#pragma once
// The two pages' templates: tags "<WC@NAME>enclosed text</WC@NAME>" (names in any case) are
// handed to a tag handler and replaced by what it returns, in one pass over the template, so
// that nothing a handler writes (typed text included) is ever read as a tag.

#include <functional>
#include <string>

namespace zv::web {

// (tag name with its "WC@", enclosed text) -> the text that replaces the whole tag.
using TagHandler = std::function<std::string(const std::string& tagName, const std::string& contents)>;

std::string fillTemplate(const std::string& page, const TagHandler& handler);

// "&", "<", ">", '"' and "'" as character entities.
std::string htmlEncode(const std::string& text);

// A link address the page may carry: http, https or mailto (in any case); otherwise "".
std::string safeLinkAddress(const std::string& url);

// Invalid UTF-8 replaced, so that a page is always valid UTF-8.
std::string validUtf8(const std::string& text);

}  // namespace zv::web
