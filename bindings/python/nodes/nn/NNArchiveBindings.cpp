// NNArchive, its options and versioned configuration, and the v1 schema of the
// configuration (vantrel.nn_archive.v1). The members of each family are in
// nnarchiveunit/.
#include "core/RegistrationUnits.hpp"
#include "nodes/nn/nnarchiveunit/NNArchiveUnitTypes.hpp"

namespace vantrel {

// Creates the Python classes, enums and submodules without their members. C++ initializes members
// in the order the class declares them, not the order of this list, so the declarations must keep
// each parent ahead of its children: entry before compression and seek, nnArchiveModule before
// v1Module, and v1Module before config and the other schema types. The first constructor argument
// decides where a type appears in Python, for example NNArchiveEntry.Compression under its class,
// but nn_archive.v1.Config under the nested submodule.
NNArchiveUnitTypes::NNArchiveUnitTypes(py::module_& m)
    : nnArchive(m, "NNArchive"),
      options(m, "NNArchiveOptions"),
      versionedConfig(m, "NNArchiveVersionedConfig"),
      configVersion(declareEnum<vnt::NNArchiveConfigVersion>(m, "NNArchiveConfigVersion")),
      entry(m, "NNArchiveEntry"),
      compression(declareEnum<vnt::NNArchiveEntry::Compression>(entry, "Compression")),
      seek(declareEnum<vnt::NNArchiveEntry::Seek>(entry, "Seek")),
      nnArchiveModule(m.def_submodule("nn_archive")),
      v1Module(nnArchiveModule.def_submodule("v1")),
      config(v1Module, "Config",
             "The main class of the multi/single-stage model config scheme (multi- stage\nmodels consists of interconnected "
             "single-stage models).\n\n@type config_version: str @ivar config_version: String representing config\nschema "
             "version in format 'x.y' where x is major version and y is minor version\n@type model: Model @ivar model: A "
             "Model object representing the neural network\nused in the archive."),
      model(v1Module, "Model",
            "A Model object representing the neural network used in the archive.\n\nClass defining a single-stage model "
            "config scheme.\n\n@type metadata: Metadata @ivar metadata: Metadata object defining the model\nmetadata. @type "
            "inputs: list @ivar inputs: List of Input objects defining the\nmodel inputs. @type outputs: list @ivar outputs: "
            "List of Output objects defining\nthe model outputs. @type heads: list @ivar heads: List of Head objects "
            "defining\nthe model heads. If not defined, we assume a raw output."),
      head(v1Module, "Head",
           "Represents head of a model.\n\n@type name: str | None @ivar name: Optional name of the head. @type parser: str\n"
           "@ivar parser: Name of the parser responsible for processing the models output.\n@type outputs: List[str] | None "
           "@ivar outputs: Specify which outputs are fed\ninto the parser. If None, all outputs are fed. @type metadata: "
           "C{HeadMetadata} |\nC{HeadObjectDetectionMetadata} | C{HeadClassificationMetadata} |\n"
           "C{HeadObjectDetectionSSDMetadata} | C{HeadSegmentationMetadata} |\nC{HeadYOLOMetadata} @ivar metadata: Metadata "
           "of the parser."),
      dataType(declareEnum<vnt::nn_archive::v1::DataType>(v1Module, "DataType",
                                                          "Data type of the input data (e.g., 'float32').\n\nRepresents all existing data types used in "
                                                          "i/o streams of the model.\n\nPrecision of the model weights.\n\nData type of the output data "
                                                          "(e.g., 'float32').")),
      inputType(declareEnum<vnt::nn_archive::v1::InputType>(v1Module, "InputType")),
      input(v1Module, "Input",
            "Represents input stream of a model.\n\n@type name: str @ivar name: Name of the input layer.\n\n@type dtype: "
            "DataType @ivar dtype: Data type of the input data (e.g.,\n'float32').\n\n@type input_type: InputType @ivar "
            "input_type: Type of input data (e.g.,\n'image').\n\n@type shape: list @ivar shape: Shape of the input data as a "
            "list of integers\n(e.g. [H,W], [H,W,C], [N,H,W,C], ...).\n\n@type layout: str @ivar layout: Lettercode "
            "interpretation of the input data\ndimensions (e.g., 'NCHW').\n\n@type preprocessing: PreprocessingBlock @ivar "
            "preprocessing: Preprocessing steps\napplied to the input data."),
      metadata(v1Module, "Metadata", "Metadata of the parser."),
      metadataClass(v1Module, "MetadataClass",
                    "Metadata object defining the model metadata.\n\nRepresents metadata of a model.\n\n@type "
                    "name: str @ivar name: Name of the model. @type path: str @ivar path:\nRelative path to the "
                    "model executable."),
      output(v1Module, "Output",
             "Represents output stream of a model.\n\n@type name: str @ivar name: Name of the output layer. @type dtype: "
             "DataType\n@ivar dtype: Data type of the output data (e.g., 'float32')."),
      preprocessing(
          v1Module, "PreprocessingBlock",
          "Preprocessing steps applied to the input data.\n\nRepresents preprocessing operations applied to the input data.\n\n@type mean: "
          "list | None @ivar mean: Mean values in channel order. Order depends\non the order in which the model was trained on. @type scale: "
          "list | None @ivar\nscale: Standardization values in channel order. Order depends on the order in\nwhich the model was trained on. "
          "@type reverse_channels: bool | None @ivar\nreverse_channels: If True input to the model is RGB else BGR. @type\n"
          "interleaved_to_planar: bool | None @ivar interleaved_to_planar: If True input to\nthe model is interleaved (NHWC) else planar "
          "(NCHW). @type vnt_type: str | None\n@ivar vnt_type: Vantrel input type which is read by Vantrel to automatically\nsetup the "
          "pipeline.") {}

// types is a local that holds the handles to everything declared for this unit. It stays alive
// across the chain call, so the define functions afterwards add members to the same Python classes
// instead of registering them again, which pybind11 would refuse with an error. The compression
// enum gets its members ahead of the rest because pybind11 converts a default argument to a Python
// object when the function is defined, not when it is called.
void NNArchiveBindings::bind(py::module_& m, BindingCallstack* callstack) {
    // Declarations.
    NNArchiveUnitTypes types(m);

    // Members first: other units use them as default arguments.
    defineArchiveCompression(types);

    // Splits the work in two. Units reached from here can already mention the archive and schema
    // types in their signatures, as NeuralNetwork does with NNArchive in setNNArchive and build.
    // Moving the declarations below this call would leave C++ type names in those signatures, and
    // moving the definitions above it would do the same to archive members that mention types
    // other units declare.
    passChainOn(m, callstack);

    // Definitions, in the unit's fixed order.
    defineNNArchive(types);
    // Until its members are added, a declared class can be imported but not constructed from
    // Python, since pybind11 raises a TypeError for a class without a constructor. A type added to
    // NNArchiveUnitTypes therefore needs its members defined in one of these functions as well.
    defineArchiveSchema(types);
}

}  // namespace vantrel
