#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vnt {

/**
 * Hints an exception carries beside its text: what caused it or what to do
 * about it, for whoever reports the error (the Python bindings show them as
 * the exception's notes). The text itself stays as it is, so code that
 * matches on it keeps working.
 *
 * Copying never throws (exceptions are copied while they are thrown): the
 * notes are shared and never change after construction.
 */
class ErrorNotes {
   public:
    ErrorNotes() = default;
    explicit ErrorNotes(std::vector<std::string> notes)
        : notes(notes.empty() ? nullptr : std::make_shared<const std::vector<std::string>>(std::move(notes))) {}

    /// The notes, in the order they were given; empty when there are none.
    const std::vector<std::string>& getNotes() const noexcept {
        static const std::vector<std::string> none;
        return notes ? *notes : none;
    }

   private:
    std::shared_ptr<const std::vector<std::string>> notes;
};

/// An exception of type `Base` (a std::exception with a text constructor) that carries notes.
template <class Base>
class NotedError : public Base, public ErrorNotes {
   public:
    NotedError(const std::string& text, std::vector<std::string> notes) : Base(text), ErrorNotes(std::move(notes)) {}
};

}  // namespace vnt
