// Docstrings with parameter sections, written in one layout:
//
//     <summary>
//
//     Parameter ``name``:
//         <description, every line indented by four spaces>
//
// A parameter without a description is its heading alone ("Parameter ``name``:").
//
//     <tail: further sections such as "Returns:", verbatim>
#pragma once

#include <initializer_list>
#include <string_view>

namespace vantrel {

/// One documented parameter: its name and its description (unindented; lines separated by '\n').
struct ParameterText {
    std::string_view name;
    std::string_view text;
    /// The description's lines after the first are kept flush left, as a text
    /// that runs on from its first line was written.
    bool flushContinuation = false;
};

/**
 * The docstring `summary`, then a section per parameter, then `tail` (if not
 * empty), paragraphs separated by a blank line. The text lives as long as the
 * process, so the result may be kept in a constant and passed to pybind11
 * wherever a docstring goes.
 */
const char* parameterDoc(std::string_view summary, std::initializer_list<ParameterText> parameters,
                         std::string_view tail = {});

}  // namespace vantrel
