// The Python types that NNArchiveBindings::bind declares before it passes the
// chain on, and the functions (one per family, in the sources of this folder)
// that define their members.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <pybind11/pybind11.h>

#include "core/EnumHelpers.hpp"
#include "core/GuardedClass.hpp"
#include "vantrel/nodes/nn/NNArchive.hpp"

namespace vantrel {

namespace py = pybind11;

namespace nnarchive_unit {

using Compression = vnt::NNArchiveEntry::Compression;
using Seek = vnt::NNArchiveEntry::Seek;
namespace v1 = vnt::nn_archive::v1;

using OpenFunction = std::function<int()>;
using ReadFunction = std::function<std::vector<std::uint8_t>()>;
using SeekFunction = std::function<std::int64_t(std::int64_t, Seek)>;
using SkipFunction = std::function<std::int64_t(std::int64_t)>;
using CloseFunction = std::function<int()>;

}  // namespace nnarchive_unit

struct NNArchiveUnitTypes {
    explicit NNArchiveUnitTypes(py::module_& m);

    RecordClass<vnt::NNArchive> nnArchive;
    RecordClass<vnt::NNArchiveOptions> options;
    RecordClass<vnt::NNArchiveVersionedConfig> versionedConfig;
    py::enum_<vnt::NNArchiveConfigVersion> configVersion;
    RecordClass<vnt::NNArchiveEntry> entry;
    py::enum_<vnt::NNArchiveEntry::Compression> compression;
    py::enum_<vnt::NNArchiveEntry::Seek> seek;
    py::module_ nnArchiveModule;
    py::module_ v1Module;
    RecordClass<vnt::nn_archive::v1::Config> config;
    RecordClass<vnt::nn_archive::v1::Model> model;
    RecordClass<vnt::nn_archive::v1::Head> head;
    py::enum_<vnt::nn_archive::v1::DataType> dataType;
    py::enum_<vnt::nn_archive::v1::InputType> inputType;
    RecordClass<vnt::nn_archive::v1::Input> input;
    RecordClass<vnt::nn_archive::v1::Metadata> metadata;
    RecordClass<vnt::nn_archive::v1::MetadataClass> metadataClass;
    RecordClass<vnt::nn_archive::v1::Output> output;
    RecordClass<vnt::nn_archive::v1::PreprocessingBlock> preprocessing;
};

// Member groups, in the order NNArchiveBindings::bind defines them.
void defineArchiveCompression(NNArchiveUnitTypes& t);  // before the chain: other units use its members as defaults
void defineNNArchive(NNArchiveUnitTypes& t);           // NNArchive, its options, the versioned configuration
void defineArchiveSchema(NNArchiveUnitTypes& t);       // the v1 configuration schema

}  // namespace vantrel
