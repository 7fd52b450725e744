/*
 * Exposes assets and their manager to Python and moves raw bytes between numpy arrays, bytes
 * objects and C++ vectors. Reading an asset's data property gives an array laid directly over its
 * storage, while assigning to it copies the array into a new vector. Both classes are declared
 * before passChainOn and get their methods after it. The manager's set overloads rely on
 * registration order to tell a path from data.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "core/DocText.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "vantrel/pipeline/AssetManager.hpp"

namespace vantrel {

namespace py = pybind11;

namespace assetmanager_unit {

using ByteArray = py::array_t<std::uint8_t, py::array::c_style>;

// A view of the storage the asset has now. The array holds a share of that
// storage, so it stays readable after the asset replaces it (it then no
// longer shows the asset's bytes).
py::array dataView(const vnt::Asset& asset) {
    // A capsule carries one raw pointer, so the shared_ptr itself is placed on the heap. The
    // capsule's destructor deletes it, which drops this share when the last array using the
    // storage is gone.
    auto storage = new std::shared_ptr<std::vector<std::uint8_t>>(asset.shareData());
    py::capsule owner(storage, [](void* pointer) { delete static_cast<std::shared_ptr<std::vector<std::uint8_t>>*>(pointer); });
    auto& bytes = **storage;
    // Passing owner as the base makes pybind11 wrap the memory; without a base it would copy the
    // bytes and writes would miss the asset. Five bytes give shape (5,) with stride 1. Pointer and
    // length are read once, so the vector must not be resized in place while a view exists.
    return ByteArray({static_cast<py::ssize_t>(bytes.size())}, {py::ssize_t{1}}, bytes.data(), owner);
}

// The array type omits forcecast, so an int64 or float64 array is refused instead of being cut
// down to bytes. The c_style flag guarantees contiguous elements, which the pointer range below
// needs: a[::2] over six bytes arrives as three adjacent ones, and a (2, 3) array as six bytes in
// row order.
void setDataFromArray(vnt::Asset& asset, const ByteArray& value) {
    const auto* first = value.data();
    std::vector<std::uint8_t> bytes(first, first + value.size());
    asset.setData(std::move(bytes));
}

}  // namespace assetmanager_unit

void AssetManagerBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace assetmanager_unit;
    using vnt::Asset;
    using vnt::AssetManager;

    // Declarations.
    py::class_<Asset, std::shared_ptr<Asset>> asset(m, "Asset", "Asset is identified with string key and can store arbitrary binary data");
    // The manager has pybind11's default holder, while Asset needs a shared_ptr holder because set
    // returns std::shared_ptr<Asset>.
    py::class_<AssetManager> assetManager(m, "AssetManager", "AssetManager can store assets and serialize");

    passChainOn(m, callstack);

    // Definitions.
    asset.def(py::init<>())
        .def(py::init<std::string>())
        .def("getData", [](const Asset& self) { return self.getData(); })
        .def(
            "setData", [](Asset& self, std::vector<std::uint8_t> data) { self.setData(std::move(data)); }, py::arg("data"))
        .def("getSize", &Asset::getSize)
        .def("getRelativeUri", &Asset::getRelativeUri)
        .def("setFile", &Asset::setFile, py::arg("path"), py::arg("size"),
             "Set the backing file and its expected size. The file must remain available and\n"
             "unchanged until the asset is materialized or serialized.")
        .def_property_readonly("key", [](const Asset& self) { return self.key; })
        .def_property("data", &dataView, &setDataFromArray,
                      "Mutable view of asset data. Replacing the storage invalidates existing views; use getData() for an owned copy.");
    defineFields(asset,
                 Field{"alignment", &Asset::alignment});

    // Overload order decides: an Asset, then a path (str or os.PathLike),
    // then bytes of any kind. A bytes object is data, never a file name.
    using PathSet = std::shared_ptr<Asset> (AssetManager::*)(const std::string&, const std::filesystem::path&, int);
    using DataSet = std::shared_ptr<Asset> (AssetManager::*)(const std::string&, const std::vector<std::uint8_t>&, int);
    const char* alignmentDoc = parameterDoc("", {{"alignment:", "[Optional] alignment of asset data in asset storage. Default is 64B"}});
    // The bytes form of set must stay above the path form, because pybind11's path conversion also
    // accepts bytes. So set("a", b"x.bin") stores five bytes, set("a", "x.bin") takes the path
    // form, and a list such as [1, 2, 3] falls through to the vector form.
    assetManager.def(py::init<>())
        .def(py::init<std::string>())
        .def("setLazy", &AssetManager::setLazy, py::arg("key"), py::arg("path"), py::arg("alignment") = 64)
        .def("getSerializedSize", &AssetManager::getSerializedSize, py::arg("offset") = 0, "Calculates the size of the serialized data")
        .def("setRootPath", &AssetManager::setRootPath, py::arg("rootPath"))
        .def("addExisting", &AssetManager::addExisting, py::arg("assets"))
        .def("set", py::overload_cast<Asset>(&AssetManager::set), py::arg("asset"))
        .def("set", py::overload_cast<const std::string&, Asset>(&AssetManager::set), py::arg("key"), py::arg("asset"))
        .def(
            "set",
            [](AssetManager& self, const std::string& key, const py::bytes& data, int alignment) {
                // The view takes its length from the bytes object, so embedded zero bytes are
                // kept. It points into data and is valid only during this call, hence the copy
                // into a vector.
                const std::string_view view = data;
                return self.set(key, std::vector<std::uint8_t>(view.begin(), view.end()), alignment);
            },
            py::arg("key"), py::arg("data"), py::arg("alignment") = 64, alignmentDoc)
        .def("set", static_cast<PathSet>(&AssetManager::set), py::arg("key"), py::arg("path"), py::arg("alignment") = 64)
        .def("set", static_cast<DataSet>(&AssetManager::set), py::arg("key"), py::arg("data"), py::arg("alignment") = 64, alignmentDoc)
        .def("get", &AssetManager::get, py::arg("key"))
        .def("getAll", &AssetManager::getAll)
        .def("size", &AssetManager::size)
        .def(
            "remove", [](AssetManager& self, const std::string& key) { self.remove(key); }, py::arg("key"))
        .def("getRootPath", &AssetManager::getRootPath);
}

}  // namespace vantrel
