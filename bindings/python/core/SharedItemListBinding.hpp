#pragma once

// Python list classes over vnt::SharedItemVector and over plain std::vector
// of small value records (a field read as such a list is a view of the stored
// list: appending to it appends to the owner).
//
// What Python sees:
//   - Over a SharedItemVector, `lst[i]` and iteration give views of the items:
//     changes through them change the list. A view co-owns its item, so it
//     stays valid when the list grows, shrinks, is cleared or replaced (it then
//     keeps the old item).
//   - Over a std::vector, `lst[i]` and iteration give copies: a reference into
//     the vector would dangle as soon as the vector grows or is replaced.
//   - append, insert, extend, item and slice assignment copy the given items
//     in; pop returns the removed item as a new object; slices read as new
//     lists of copies.
//   - Indexes count from the end when negative; out of range raises
//     IndexError. A slice assignment of another length raises RuntimeError and
//     changes nothing; an iterable item that is not an element raises
//     pybind11's cast error (RuntimeError) and leaves the list as it was.
//   - A Python `list` converts implicitly wherever the class is expected
//     (tuples and other iterables only through the constructor and extend).
//
// Every operation runs under a critical section on the list object, so
// Python threads of a free-threaded interpreter see whole operations; views
// are made after the items are shared out.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include <pybind11/critical_section.h>
#include <pybind11/pybind11.h>

#include "core/FieldBindings.hpp"
#include "core/PybindInternals.hpp"
#include "vantrel/core/SharedItems.hpp"

namespace vantrel {

namespace shared_item_list {

/// The position of Python index `i` in a list of `size` items.
inline std::size_t wrapIndex(std::ptrdiff_t i, std::size_t size) {
    const auto n = static_cast<std::ptrdiff_t>(size);
    if(i < 0) i += n;
    if(i < 0 || i >= n) throw pybind11::index_error();
    return static_cast<std::size_t>(i);
}

/// How a list class hands its items to Python: `Held` is what a read takes
/// out of the list under its critical section, `toPython` makes the Python
/// object after the section, `value` is the item as a new record.
template <class List>
struct Items;

template <class T>
struct Items<vnt::SharedItemVector<T>> {
    using Held = std::shared_ptr<T>;
    static Held hold(const vnt::SharedItemVector<T>& list, std::size_t at) { return list.share(at); }
    static ObjectOf<T> toPython(Held item) { return sharedItemView(std::move(item)); }
    static T value(const Held& item) { return *item; }
    static std::vector<T> copies(const vnt::SharedItemVector<T>& list) { return list.toVector(); }
};

template <class T>
struct Items<std::vector<T>> {
    using Held = T;
    static Held hold(const std::vector<T>& list, std::size_t at) { return list[at]; }
    static T toPython(Held item) { return item; }
    static T value(Held item) { return item; }
    static std::vector<T> copies(const std::vector<T>& list) { return list; }
};

/// Copies of the items of `list`, taken under a critical section on its Python
/// object when it has one (another thread may be changing it).
template <class List>
auto copyItems(const List& list) {
    namespace py = pybind11;
    const py::handle object = pybind_internals::wrapperOf(&list);
    if(!object) return Items<List>::copies(list);
    const py::scoped_critical_section section(object);
    return Items<List>::copies(list);
}

}  // namespace shared_item_list

/// Registers `name` in `scope` as the list class of `List`, a SharedItemVector
/// or a std::vector (see above).
template <class List>
pybind11::class_<List> bindItemList(pybind11::handle scope, const char* name) {
    namespace py = pybind11;
    using T = typename List::value_type;
    using Items = shared_item_list::Items<List>;
    using shared_item_list::wrapIndex;
    using Section = py::scoped_critical_section;

    py::class_<List> cls(scope, name);
    cls.def(py::init<>())
        .def(py::init([](const List& other) { return List(shared_item_list::copyItems(other)); }),
             "Copy constructor")
        .def(
            "append",
            [](py::object self, const T& x) {
                const Section section(self);
                self.cast<List&>().push_back(x);
            },
            py::arg("x"), "Add an item to the end of the list")
        .def(py::init([](const py::iterable& items) {
            List list;
            for(py::handle item : items) list.push_back(item.cast<T>());
            return list;
        }))
        .def(
            "clear",
            [](py::object self) {
                List old;
                const Section section(self);
                std::swap(self.cast<List&>(), old);
            },
            "Clear the contents")
        .def(
            "extend",
            [](py::object self, const List& other) {
                std::vector<T> copies = shared_item_list::copyItems(other);
                const Section section(self);
                auto& list = self.cast<List&>();
                for(auto& item : copies) list.push_back(std::move(item));
            },
            py::arg("L"), "Extend the list by appending all the items in the given list")
        .def(
            "extend",
            [](py::object self, const py::iterable& items) {
                std::vector<T> copies;  // converted first: a bad item leaves the list as it was
                for(py::handle item : items) copies.push_back(item.cast<T>());
                const Section section(self);
                auto& list = self.cast<List&>();
                for(auto& item : copies) list.push_back(std::move(item));
            },
            py::arg("L"), "Extend the list by appending all the items in the given list")
        .def(
            "insert",
            [](py::object self, std::ptrdiff_t i, const T& x) {
                const Section section(self);
                auto& list = self.cast<List&>();
                const auto n = static_cast<std::ptrdiff_t>(list.size());
                if(i < 0) i += n;
                if(i < 0 || i > n) throw py::index_error();
                list.insert(list.begin() + i, x);
            },
            py::arg("i"), py::arg("x"), "Insert an item at a given position.")
        .def(
            "pop",
            [](py::object self) {
                typename Items::Held item;
                {
                    const Section section(self);
                    auto& list = self.cast<List&>();
                    if(list.empty()) throw py::index_error();
                    item = Items::hold(list, list.size() - 1);
                    list.pop_back();
                }
                return Items::value(item);
            },
            "Remove and return the last item")
        .def(
            "pop",
            [](py::object self, std::ptrdiff_t i) {
                typename Items::Held item;
                {
                    const Section section(self);
                    auto& list = self.cast<List&>();
                    const std::size_t at = wrapIndex(i, list.size());
                    item = Items::hold(list, at);
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
                }
                return Items::value(item);
            },
            py::arg("i"), "Remove and return the item at index ``i``")
        .def("__setitem__",
             [](py::object self, std::ptrdiff_t i, const T& x) {
                 const Section section(self);
                 auto& list = self.cast<List&>();
                 const std::size_t at = wrapIndex(i, list.size());
                 // A new item: views of the old one keep showing it.
                 list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
                 list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), x);
             })
        .def(
            "__getitem__",
            [](py::object self, const py::slice& slice) {
                List result;
                const Section section(self);
                const auto& list = self.cast<const List&>();
                std::size_t start = 0, stop = 0, step = 0, length = 0;
                if(!slice.compute(list.size(), &start, &stop, &step, &length)) throw py::error_already_set();
                for(std::size_t k = 0; k < length; ++k, start += step) result.push_back(list[start]);
                return result;
            },
            py::arg("s"), "Retrieve list elements using a slice object")
        .def(
            "__setitem__",
            [](py::object self, const py::slice& slice, const List& values) {
                std::vector<T> copies = shared_item_list::copyItems(values);
                const Section section(self);
                auto& list = self.cast<List&>();
                std::size_t start = 0, stop = 0, step = 0, length = 0;
                if(!slice.compute(list.size(), &start, &stop, &step, &length)) throw py::error_already_set();
                if(length != copies.size()) {
                    throw std::runtime_error("Left and right hand size of slice assignment have different sizes!");
                }
                for(std::size_t k = 0; k < length; ++k, start += step) {
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(start));
                    list.insert(list.begin() + static_cast<std::ptrdiff_t>(start), copies[k]);
                }
            },
            "Assign list elements using a slice object")
        .def(
            "__delitem__",
            [](py::object self, std::ptrdiff_t i) {
                const Section section(self);
                auto& list = self.cast<List&>();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(wrapIndex(i, list.size())));
            },
            "Delete the list elements at index ``i``")
        .def(
            "__delitem__",
            [](py::object self, const py::slice& slice) {
                const Section section(self);
                auto& list = self.cast<List&>();
                std::size_t start = 0, stop = 0, step = 0, length = 0;
                if(!slice.compute(list.size(), &start, &stop, &step, &length)) throw py::error_already_set();
                std::vector<bool> drop(list.size(), false);
                for(std::size_t k = 0; k < length; ++k, start += step) drop[start] = true;
                for(std::size_t at = list.size(); at-- > 0;) {
                    if(drop[at]) list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
                }
            },
            "Delete list elements using a slice object")
        .def("__getitem__",
             [](py::object self, std::ptrdiff_t i) {
                 typename Items::Held item;
                 {
                     const Section section(self);
                     const auto& list = self.cast<const List&>();
                     item = Items::hold(list, wrapIndex(i, list.size()));
                 }
                 return Items::toPython(std::move(item));
             })
        .def(
            "__iter__",
            [](py::object self) {
                std::vector<typename Items::Held> held;
                {
                    const Section section(self);
                    const auto& list = self.cast<const List&>();
                    held.reserve(list.size());
                    for(std::size_t k = 0; k < list.size(); ++k) held.push_back(Items::hold(list, k));
                }
                py::list items(held.size());
                for(std::size_t k = 0; k < held.size(); ++k) items[k] = Items::toPython(std::move(held[k]));
                return py::iter(items);
            })
        .def(
            "__bool__",
            [](py::object self) {
                const Section section(self);
                return !self.cast<const List&>().empty();
            },
            "Check whether the list is nonempty")
        .def("__len__", [](py::object self) {
            const Section section(self);
            return self.cast<const List&>().size();
        });
    py::implicitly_convertible<py::list, List>();
    return cls;
}

/// The list class of SharedItemVector<T>: items read as views.
template <class T>
pybind11::class_<vnt::SharedItemVector<T>> bindSharedItemList(pybind11::handle scope, const char* name) {
    return bindItemList<vnt::SharedItemVector<T>>(scope, name);
}

/// The list class of std::vector<T> of a small value record: items read as copies.
template <class T>
pybind11::class_<std::vector<T>> bindValueList(pybind11::handle scope, const char* name) {
    return bindItemList<std::vector<T>>(scope, name);
}

}  // namespace vantrel
