// The Python types that ImgFrameBindings::bind declares before it passes the
// chain on, and the functions (one per family, in the sources of this folder)
// that define their members after the chain has returned.
#pragma once

#include <pybind11/pybind11.h>

#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/messages/image/ImgTransformation.hpp"

namespace vantrel {

namespace py = pybind11;

namespace imgframe_unit {

using vnt::ImgFrame;
using vnt::ImgTransformation;

}  // namespace imgframe_unit

struct ImgFrameUnitTypes {
    explicit ImgFrameUnitTypes(py::module_& m);

    py::module_ module;
    MessageClass<vnt::ImgFrame, vnt::Buffer, vnt::ProtoSerializable> imgFrame;
    py::enum_<vnt::ImgFrame::Type> type;
    py::enum_<vnt::ImgFrame::Fsync> fsync;
    py::class_<vnt::ImgFrame::CameraSettings> cameraSettings;
    py::class_<vnt::ImgFrame::Specs> specs;
    py::class_<vnt::ImgTransformation> imgTransformation;
};

// Member groups, in the order ImgFrameBindings::bind defines them.
void defineImgFrameRecords(ImgFrameUnitTypes& t);  // enumeration members, CameraSettings, Specs
void defineImgTransformation(ImgFrameUnitTypes& t);
void defineImgFrame(ImgFrameUnitTypes& t);
void defineDepthUtility(ImgFrameUnitTypes& t);  // the utility submodule, after every member it names

}  // namespace vantrel
