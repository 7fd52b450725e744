/*
 * Publishes image-related enumerations, the list of on-device models and a small profiling record
 * to Python. Construction registers the types and fills in the DeviceModelZoo members at once.
 * define() supplies the members of the other enumerations and the two profiling fields, working on
 * the handles kept from construction.
 */
#include "core/FieldBindings.hpp"
#include "core/common/CommonTypeBindings.hpp"

namespace vantrel {

// Each handle kept here refers to the Python type just registered, so define() extends that type
// instead of making a second one. deviceModelZoo is complete when the body ends and is not touched
// again in define().
ImageEnumBindings::ImageEnumBindings(py::module_& m)
    : colormap(declareEnum<vnt::Colormap>(m, "Colormap", "Colormap applied to a grayscale image (see ImageManipConfig.setColormap)")),
      frameEvent(declareEnum<vnt::FrameEvent>(m, "FrameEvent", "")),
      profilingData(m, "ProfilingData", ""),
      interpolation(declareEnum<vnt::Interpolation>(m, "Interpolation", "Interpolation type")),
      deviceModelZoo(declareEnum<vnt::DeviceModelZoo>(m, "DeviceModelZoo", "On device models, relevant for ZQV4 platform")) {
    // Members first: other units use them as default arguments.
    using Z = vnt::DeviceModelZoo;
    defineEnumMembers(deviceModelZoo,
                      {{"TOF_NEURAL_FUSION_672X804", Z::TOF_NEURAL_FUSION_672X804},
                       {"NEURAL_DEPTH_1248X780", Z::NEURAL_DEPTH_1248X780},
                       {"NEURAL_DEPTH_1056X660", Z::NEURAL_DEPTH_1056X660},
                       {"NEURAL_DEPTH_960X600", Z::NEURAL_DEPTH_960X600},
                       {"NEURAL_DEPTH_864X540", Z::NEURAL_DEPTH_864X540},
                       {"NEURAL_DEPTH_768X480", Z::NEURAL_DEPTH_768X480},
                       {"NEURAL_DEPTH_576X360", Z::NEURAL_DEPTH_576X360},
                       {"NEURAL_DEPTH_480X300", Z::NEURAL_DEPTH_480X300},
                       {"NEURAL_DEPTH_384X240", Z::NEURAL_DEPTH_384X240},
                       {"NEURAL_DEPTH_288X180", Z::NEURAL_DEPTH_288X180},
                       {"NEURAL_DEPTH_192X120", Z::NEURAL_DEPTH_192X120},
                       {"NEURAL_DEPTH_EXTRA_LARGE", Z::NEURAL_DEPTH_EXTRA_LARGE},
                       {"NEURAL_DEPTH_LARGE", Z::NEURAL_DEPTH_LARGE},
                       {"NEURAL_DEPTH_MEDIUM", Z::NEURAL_DEPTH_MEDIUM},
                       {"NEURAL_DEPTH_SMALL", Z::NEURAL_DEPTH_SMALL},
                       {"NEURAL_DEPTH_NANO", Z::NEURAL_DEPTH_NANO}});
}

// ProfilingData gets fields but no init, so calling the type from Python raises TypeError.
void ImageEnumBindings::define() {
    using namespace vnt;

    // The names stay in capitals: a member called None could not be written as Colormap.None,
    // because None is a Python keyword.
    defineEnumMembers(colormap,
                      {{"NONE", Colormap::NONE},
                       {"JET", Colormap::JET},
                       {"TURBO", Colormap::TURBO},
                       {"STEREO_JET", Colormap::STEREO_JET},
                       {"STEREO_TURBO", Colormap::STEREO_TURBO}});
    defineEnumMembers(frameEvent,
                      {{"NONE", FrameEvent::NONE}, {"READOUT_START", FrameEvent::READOUT_START}, {"READOUT_END", FrameEvent::READOUT_END}});
    defineEnumMembers(interpolation,
                      {{"AUTO", Interpolation::AUTO},
                       {"BILINEAR", Interpolation::BILINEAR},
                       {"BICUBIC", Interpolation::BICUBIC},
                       {"NEAREST_NEIGHBOR", Interpolation::NEAREST_NEIGHBOR},
                       {"BYPASS", Interpolation::BYPASS},
                       {"DEFAULT", Interpolation::DEFAULT},
                       {"DEFAULT_DISPARITY_DEPTH", Interpolation::DEFAULT_DISPARITY_DEPTH}});

    // No constructor: records come only from the core's profiling queries.
    defineFields(profilingData,
                 Field{"numBytesWritten", &ProfilingData::numBytesWritten},
                 Field{"numBytesRead", &ProfilingData::numBytesRead});
}

}  // namespace vantrel
