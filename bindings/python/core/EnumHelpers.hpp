// Enumerations of the module: pybind11's classic enum_ over scoped C++
// enumerations, with member tables and deprecated member names.
//
// What classic enum_ already gives a scoped enumeration: construction from one
// integer of the underlying width (TypeError for non-integers and out-of-range
// values), `value`, int(), use as an index, `name`, str(), repr(),
// `__members__`, a `__doc__` listing the members with their docstrings,
// hashing as the integer, pickling through `__getstate__`/`__setstate__`, and
// equality only with members of the same type (no ordering, no bit operators).
// An unscoped C++ enumeration would also make members equal plain integers,
// which the module's enumerations must not, so declareEnum accepts scoped
// enumerations only (declareCStyleEnum is the explicit exception for C ones).
// What it lacks is added here: member tables and
// deprecated member names that warn on every read.
#pragma once

#include <initializer_list>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <pybind11/pybind11.h>

#include "core/DeprecationWarning.hpp"

namespace vantrel {

/// One member of an enumeration's table: its Python name, value and optional docstring.
template <typename E>
struct EnumMember {
    const char* name;
    E value;
    const char* doc = nullptr;
};

/// A deprecated member name: reading it on the type warns with `warning` and yields `value`.
template <typename E>
struct DeprecatedEnumMember {
    const char* name;
    E value;
    const char* warning;
};

/// Declares an enumeration type (no members yet) in `scope`.
template <typename E, typename... Extra>
pybind11::enum_<E> declareEnum(pybind11::handle scope, const char* name, const Extra&... extra) {
    static_assert(std::is_enum_v<E> && !std::is_convertible_v<E, std::underlying_type_t<E>>,
                  "bind scoped enumerations (enum class): members of an unscoped one compare equal to plain integers");
    return pybind11::enum_<E>(scope, name, extra...);
}

/**
 * Declares a C-style (unscoped) enumeration, for the few the core declares
 * so (the XLink ones from its C interface, the board configuration's GPIO ones). Unlike declareEnum's, its members compare
 * equal to plain integers and it is the one place where that is wanted.
 */
template <typename E, typename... Extra>
pybind11::enum_<E> declareCStyleEnum(pybind11::handle scope, const char* name, const Extra&... extra) {
    static_assert(std::is_enum_v<E> && std::is_convertible_v<E, std::underlying_type_t<E>>,
                  "declareCStyleEnum is for unscoped enumerations; use declareEnum for an enum class");
    return pybind11::enum_<E>(scope, name, extra...);
}

/// Adds the members in table order; of two members with one value, the first
/// registered gives the name that `name`, str() and repr() report.
template <typename E>
void defineEnumMembers(pybind11::enum_<E>& type, std::initializer_list<EnumMember<E>> members) {
    for(const auto& member : members) type.value(member.name, member.value, member.doc);
}

/// Adds the members of a table the core keeps itself, in its order:
/// `member(entry)` gives an entry's Python name (copied, so it may be a
/// temporary) and value.
template <typename E, typename Table, typename Member>
void defineEnumMembersFrom(pybind11::enum_<E>& type, const Table& table, Member&& member) {
    for(const auto& entry : table) {
        const auto [name, value] = member(entry);
        type.value(std::string(name).c_str(), value);
    }
}

/**
 * Shadows members by read-only class-level properties that issue a
 * DeprecationWarning (stack level 1: attributed to the reading line) on every
 * read and return a member equal to `value`. The members stay in the table,
 * so `__members__`, `__doc__` and conversions do not warn. Call after
 * defineEnumMembers, which sets the class attributes these replace. When the
 * warning filters turn the warning into an error, the read raises it.
 */
template <typename E>
void deprecateEnumMembers(pybind11::enum_<E>& type, std::initializer_list<DeprecatedEnumMember<E>> members) {
    for(const auto& member : members) {
        const E value = member.value;
        const char* warning = member.warning;  // string literals: live as long as the module
        type.def_property_readonly_static(member.name, [value, warning](pybind11::handle /*type*/) {
            warnDeprecated(warning);
            return value;
        });
    }
}

namespace enum_default_detail {
/// Keeps a default's text until the process ends (pybind11 copies it when the function is defined).
inline const char* keepText(std::string text) {
    static std::mutex mutex;
    static std::vector<std::unique_ptr<std::string>> texts;
    const std::lock_guard lock(mutex);
    return texts.emplace_back(std::make_unique<std::string>(std::move(text)))->c_str();
}
}  // namespace enum_default_detail

/**
 * An argument `name` whose default is the enumeration member `value`, shown
 * in signatures (help(), the type stubs) by its qualified name, as a user
 * writes it ("ImgResizeMode.CROP", "ImgFrame.Type.NV12"), not by its repr.
 * The member must be registered when the function is defined (members used as
 * defaults are added before the chain is passed on): one that is not fails
 * the import, naming the argument.
 */
template <typename E>
pybind11::arg_v enumDefault(const char* name, E value) {
    static_assert(std::is_enum_v<E>, "enumDefault takes an enumeration member");
    namespace py = pybind11;
    const py::object member = py::cast(value);
    const std::string type = py::str(py::type::handle_of(member).attr("__qualname__"));
    const std::string memberName = py::str(member.attr("name"));
    if(memberName == "???") {
        throw std::logic_error("the default of argument '" + std::string(name) + "' is a member of " + type
                               + " that is not registered yet: add the members before the registration chain is passed on");
    }
    const py::arg argument(name);
    return py::arg_v(argument, value, enum_default_detail::keepText(type + "." + memberName));
}

}  // namespace vantrel
