#pragma once

// Python list classes over vnt::SharedItemVector (a field read as such a list
// is a view of the stored list: appending to it appends to the owner).
//
// What Python sees:
//   - `lst[i]` and iteration give views of the items: changes through them
//     change the list. A view co-owns its item, so it stays valid when the
//     list grows, shrinks, is cleared or replaced (it then keeps the old item).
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

/// Copies of the items of `list`, taken under a critical section on its Python
/// object when it has one (another thread may be changing it).
template <class T>
std::vector<T> copyItems(const vnt::SharedItemVector<T>& list) {
    namespace py = pybind11;
    const py::handle object = py::detail::get_object_handle(&list, py::detail::get_type_info(typeid(vnt::SharedItemVector<T>)));
    if(!object) return list.toVector();
    const py::scoped_critical_section section(object);
    return list.toVector();
}

}  // namespace shared_item_list

/// Registers `name` in `scope` as the list class of SharedItemVector<T> (see above).
template <class T>
pybind11::class_<vnt::SharedItemVector<T>> bindSharedItemList(pybind11::handle scope, const char* name) {
    namespace py = pybind11;
    using List = vnt::SharedItemVector<T>;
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
                std::shared_ptr<T> item;
                {
                    const Section section(self);
                    auto& list = self.cast<List&>();
                    if(list.empty()) throw py::index_error();
                    item = list.share(list.size() - 1);
                    list.pop_back();
                }
                return T(*item);
            },
            "Remove and return the last item")
        .def(
            "pop",
            [](py::object self, std::ptrdiff_t i) {
                std::shared_ptr<T> item;
                {
                    const Section section(self);
                    auto& list = self.cast<List&>();
                    const std::size_t at = wrapIndex(i, list.size());
                    item = list.share(at);
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
                }
                return T(*item);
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
                 std::shared_ptr<T> item;
                 {
                     const Section section(self);
                     const auto& list = self.cast<const List&>();
                     item = list.share(wrapIndex(i, list.size()));
                 }
                 return sharedItemView(std::move(item));
             })
        .def(
            "__iter__",
            [](py::object self) {
                std::vector<std::shared_ptr<T>> shares;
                {
                    const Section section(self);
                    const auto& list = self.cast<const List&>();
                    shares.reserve(list.size());
                    for(std::size_t k = 0; k < list.size(); ++k) shares.push_back(list.share(k));
                }
                py::list views(shares.size());
                for(std::size_t k = 0; k < shares.size(); ++k) views[k] = sharedItemView(std::move(shares[k]));
                return py::iter(views);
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

}  // namespace vantrel
