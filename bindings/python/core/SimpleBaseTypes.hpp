#pragma once

#include <initializer_list>
#include <typeinfo>

namespace vantrel {

// pybind11 marks every ancestor of a class registered with several Python
// bases (ImgFrame: Buffer and ProtoSerializable) as "not simple". From then
// on, a method of such an ancestor (Buffer.getData) called on an instance of
// another derived class converts `self` by trying every registered derived
// class of the ancestor in turn, each failed attempt raising and clearing an
// AttributeError inside pybind11: with dozens of message classes that costs
// tens of microseconds per call, for every inherited message method.
//
// pybind11's fast path (using the instance's pointer as the ancestor's) is
// right whenever the ancestor lies at offset 0 in every registered
// descendant. restoreSimpleBaseTypes checks exactly that for each given type,
// over all its registered descendants, and marks the type simple again only
// when it holds. Run once the registration chain has registered every class;
// a class registered later with several bases marks its ancestors non-simple
// again, which is always safe.

/// For each registered type: if every registered descendant holds it at offset 0, let pybind11 convert to it directly.
void restoreSimpleBaseTypes(std::initializer_list<const std::type_info*> types);

/// Whether pybind11 converts instances of derived classes to the registered type directly.
bool isSimpleBaseType(const std::type_info& type);

}  // namespace vantrel
