/*
 * Binds object tracker output for Python: a Tracklet record with its tracking status, and the
 * Tracklets message that lists such records with a length unit and an image transformation.
 * Coordinates can be moved to another image at two levels: Tracklet.transform changes one record
 * in place and needs source and target, while Tracklets.transformTo leaves the message alone,
 * returns a new one and takes just the target. The types are declared before the chain is passed
 * on and get their members afterwards.
 */
#include <type_traits>

#include "core/DocText.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/other/Tracklets.hpp"

namespace vantrel {

namespace py = pybind11;

namespace tracklets_unit {

// The new roi is the outer box of a possibly rotated rectangle, so it can grow: a 10 by 10 box
// turned by 45 degrees needs about 14.1 by 14.1. Remapping there and back therefore need not
// restore the old roi.
const char* const TRANSFORM_TO_DOC =
    parameterDoc(
        "Returns a new message whose tracklets are remapped into the target image transformation;\n"
        "this message is unchanged. Each bounding box is placed on a plane parallel to the image\n"
        "plane at the depth spatialCoordinates.z of its tracklet, all four corners are projected\n"
        "with that one depth, and the transformed corners are fitted with the smallest enclosing\n"
        "rotated rectangle, whose outer rectangle becomes the new roi. Tracklets without a positive\n"
        "depth are remapped along viewing rays. spatialCoordinates move into the target camera's\n"
        "coordinates and velocities turn with it.",
        {{"target", "Transformation of the image to remap to"}});

}  // namespace tracklets_unit

void TrackletsBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace tracklets_unit;
    using vnt::Tracklet;
    using vnt::Tracklets;
    using Status = Tracklet::TrackingStatus;

    py::class_<Tracklet> tracklet(m, "Tracklet", "Tracklet structure\n\nContains tracklets from object tracker output.");
    // Nested in Tracklet, so the tracklet class object must exist first; Python spells it
    // Tracklet.TrackingStatus. Unlike ToFConfig's Profile, no export_values call follows, so the
    // members are reached through the enumeration.
    auto status = declareEnum<Status>(tracklet, "TrackingStatus");
    auto tracklets = declareMessage<Tracklets, vnt::Buffer, vnt::Transformable>(m, "Tracklets", vnt::DatatypeEnum::Tracklets, "Tracklets message. Carries object tracking information.");

    passChainOn(m, callstack);

    // The optional velocity reads as a view of the stored point; its storage lies
    // inside the tracklet and a point needs no destruction, so a view kept across
    // an assignment of None reads stale values but never freed memory.
    static_assert(std::is_trivially_destructible_v<vnt::Point3f>);
    // lengthUnit tells how spatialCoordinates are scaled. No unit is bound on a single tracklet;
    // the list carries it in Tracklets.unit. Keeping the default for a tracklet from a list in
    // metres would read a depth of 2 m as 2 mm.
    tracklet.def(py::init<>())
        .def("transform", &Tracklet::transform, py::arg("source"), py::arg("target"), enumDefault("lengthUnit", vnt::LengthUnit::MILLIMETER),
             parameterDoc("Remaps the tracklet in place from the image of `source` to the image of `target`: the roi is\n"
                          "projected at the depth spatialCoordinates.z and fitted with the smallest enclosing rotated\n"
                          "rectangle, whose outer rectangle becomes the roi; without a positive depth it is remapped along\n"
                          "viewing rays. The source detection is remapped like a detection; spatialCoordinates move into\n"
                          "the target camera's coordinates and the velocity turns with it.",
                          {{"lengthUnit", "Unit of spatialCoordinates; CUSTOM cannot be converted and raises ValueError"}}))
        .def("__repr__", &Tracklet::str);
    defineFields(tracklet, Field{"roi", &Tracklet::roi, "Tracked region of interest."},
                 Field{"id", &Tracklet::id, "Tracklet's ID."}, Field{"label", &Tracklet::label, "Tracklet's label ID."},
                 Field{"age", &Tracklet::age, "Number of frames it is being tracked for."},
                 Field{"status", &Tracklet::status, "Status of tracklet."},
                 Field{"srcImgDetection", &Tracklet::srcImgDetection, "Image detection that is tracked."},
                 Field{"spatialCoordinates", &Tracklet::spatialCoordinates, "Spatial coordinates of tracklet."});
    // The getter returns a pointer into the optional, which pybind11 turns into None when null;
    // reference_internal keeps the tracklet alive as long as the view. Assigning a new velocity
    // over an existing one writes into the same storage, so a view taken at (1, 2, 3) reads (4, 5,
    // 6) after that assignment.
    tracklet
        .def_property(
            "velocity",
            [](Tracklet& self) -> vnt::Point3f* { return self.velocity ? &*self.velocity : nullptr; },
            [](Tracklet& self, const std::optional<vnt::Point3f>& value) { self.velocity = value; },
            py::return_value_policy::reference_internal, "Velocity vector of tracklet; None when not provided.");
    defineFields(tracklet,
                 Field{"speed", &Tracklet::speed, "Speed of tracklet; None when not provided."});
    defineEnumMembers(status, {{"NEW", Status::NEW}, {"TRACKED", Status::TRACKED}, {"LOST", Status::LOST}, {"REMOVED", Status::REMOVED}});

    tracklets.def(py::init<>()).def("__repr__", &Tracklets::str);
    defineFields(tracklets,
                 Field{"unit", &Tracklets::unit, "Measurement unit used by all tracklets' spatialCoordinates in this list."});
    // Items read from the list are views that stay valid after the list is replaced.
    defineFields(tracklets, Field{"tracklets", &Tracklets::tracklets, "Retrieve data for Tracklets."});
    tracklets
        .def(
            "getTransformation",
            [](const Tracklets& self) {
                // The lambda returns by value, so Python owns its copy: edits to it reach the
                // message through setTransformation. The empty case is checked before the
                // dereference, and pybind11 maps std::runtime_error to RuntimeError.
                auto transformation = self.getTransformation();
                if(!transformation) throw std::runtime_error("Transformation is not set");
                return *transformation;
            },
            "A copy of the image transformation of the tracklets; RuntimeError when none is set.")
        .def("setTransformation", &Tracklets::setTransformation, "Sets the image transformation of the tracklets (a copy is stored).")
        .def("transformTo", &Tracklets::transformTo, py::arg("target"), TRANSFORM_TO_DOC);
}

}  // namespace vantrel
