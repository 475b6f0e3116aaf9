#pragma once
// Small text helpers of the public look-up.

#include <initializer_list>
#include <string>
#include <string_view>

namespace zv::web {

// The parts one after another.
inline std::string joined(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (std::string_view part : parts)
        size += part.size();
    std::string text;
    text.reserve(size);
    for (std::string_view part : parts)
        text.append(part);
    return text;
}

// `text` ending a message: followed by a full stop unless it ends in one already.
inline std::string withFullStop(std::string_view text) {
    std::string sentence(text);
    if (!sentence.ends_with('.'))
        sentence += '.';
    return sentence;
}

}  // namespace zv::web
