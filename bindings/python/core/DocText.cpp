/*
 * Assembles a docstring in one string, section by section, then moves it into a store shared by
 * all calls and returns a pointer into that store.
 */
#include "core/DocText.hpp"

#include <deque>
#include <mutex>
#include <string>

namespace vantrel {

namespace doctext_unit {

void appendIndented(std::string& out, std::string_view text, bool firstLineOnly) {
    std::size_t start = 0;
    while(true) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Only the first line has start == 0: with firstLineOnly, "a\nb" becomes "    a\nb",
        // otherwise both lines are indented. Empty lines get no trailing spaces.
        if(!line.empty() && (start == 0 || !firstLineOnly)) out.append("    ");
        out.append(line);
        if(end == std::string_view::npos) break;
        out.push_back('\n');
        start = end + 1;
    }
}

}  // namespace doctext_unit

const char* parameterDoc(std::string_view summary, std::initializer_list<ParameterText> parameters, std::string_view tail) {
    std::string text(summary);
    for(const auto& parameter : parameters) {
        if(!text.empty()) text.append("\n\n");
        text.append("Parameter ``").append(parameter.name).append("``:");
        if(parameter.text.empty()) continue;
        text.push_back('\n');
        doctext_unit::appendIndented(text, parameter.text, parameter.flushContinuation);
    }
    if(!tail.empty()) text.append("\n\n").append(tail);
    // Built while the module loads and registers; kept for good (never freed), so
    // the pointers stay valid wherever pybind11 or a constant holds them.
    static std::mutex mutex;
    // A deque growing at its end leaves its elements in place, so pointers returned earlier stay
    // valid; a vector would move short strings, whose characters can lie inside the object.
    static auto* texts = new std::deque<std::string>();
    std::lock_guard<std::mutex> lock(mutex);
    return texts->emplace_back(std::move(text)).c_str();
}

}  // namespace vantrel
