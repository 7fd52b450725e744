/*
 * Exposes drawable image annotations to Python as nested records: a message holds layers, and a
 * layer holds circles, point sets and texts. The records, the enum and the list classes are all
 * registered first; constructors and fields are added after the callstack is passed on. Python
 * code fills the records, puts them in layers, and gives the layers to the message through its
 * constructor or its annotations field.
 */
#include <pybind11/stl.h>

#include "core/PointVectorBindings.hpp"
#include "core/SharedItemListBinding.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/ImgAnnotations.hpp"

namespace vantrel {

namespace py = pybind11;

void ImgAnnotationsBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::CircleAnnotation;
    using vnt::ImgAnnotation;
    using vnt::ImgAnnotations;
    using vnt::PointsAnnotation;
    using vnt::PointsAnnotationType;
    using vnt::TextAnnotation;

    // Declarations.
    auto imgAnnotations = declareMessage<ImgAnnotations, vnt::Buffer, vnt::ProtoSerializable>(m, "ImgAnnotations", vnt::DatatypeEnum::ImgAnnotations);
    // The records are plain classes with no base, unlike the message, so they carry no timestamp
    // or sequence number of their own.
    py::class_<CircleAnnotation> circle(m, "CircleAnnotation");
    auto pointsType = declareEnum<PointsAnnotationType>(m, "PointsAnnotationType");
    py::class_<PointsAnnotation> points(m, "PointsAnnotation");
    py::class_<TextAnnotation> text(m, "TextAnnotation");
    py::class_<ImgAnnotation> layer(m, "ImgAnnotation");
    // The list classes: list fields read as views of these, items as views into them.
    bindSharedItemList<vnt::Color>(m, "VectorColor");
    bindVectorPoint2f(m);
    bindSharedItemList<CircleAnnotation>(m, "VectorCircleAnnotation");
    bindSharedItemList<PointsAnnotation>(m, "VectorPointsAnnotation");
    bindSharedItemList<TextAnnotation>(m, "VectorTextAnnotation");
    bindSharedItemList<ImgAnnotation>(m, "VectorImgAnnotation");

    // The message constructor takes a list of ImgAnnotation, a class registered after the message
    // itself. Defining constructors only below this call lets their signatures show the Python
    // names.
    passChainOn(m, callstack);

    // Definitions: the records (stored as given, nothing is checked).
    circle.def(py::init<>());
    defineFields(circle,
                 Field{"position", &CircleAnnotation::position},
                 Field{"diameter", &CircleAnnotation::diameter},
                 Field{"thickness", &CircleAnnotation::thickness},
                 Field{"fillColor", &CircleAnnotation::fillColor},
                 Field{"outlineColor", &CircleAnnotation::outlineColor});

    defineEnumMembers(pointsType,
                      {{"UNKNOWN", PointsAnnotationType::UNKNOWN},
                       {"POINTS", PointsAnnotationType::POINTS},
                       {"LINE_LOOP", PointsAnnotationType::LINE_LOOP},
                       {"LINE_STRIP", PointsAnnotationType::LINE_STRIP},
                       {"LINE_LIST", PointsAnnotationType::LINE_LIST}});
    pointsType.export_values();  // the members are also attributes of the module

    points.def(py::init<>());
    defineFields(points,
                 Field{"type", &PointsAnnotation::type},
                 Field{"points", &PointsAnnotation::points},
                 Field{"outlineColor", &PointsAnnotation::outlineColor},
                 Field{"outlineColors", &PointsAnnotation::outlineColors},
                 Field{"fillColor", &PointsAnnotation::fillColor},
                 Field{"thickness", &PointsAnnotation::thickness});

    text.def(py::init<>());
    defineFields(text,
                 Field{"position", &TextAnnotation::position},
                 Field{"text", &TextAnnotation::text},
                 Field{"fontSize", &TextAnnotation::fontSize},
                 Field{"textColor", &TextAnnotation::textColor},
                 Field{"backgroundColor", &TextAnnotation::backgroundColor});

    layer.def(py::init<>());
    // The name points occurs at two levels: here on the layer, and on PointsAnnotation itself.
    defineFields(layer,
                 Field{"circles", &ImgAnnotation::circles},
                 Field{"points", &ImgAnnotation::points},
                 Field{"texts", &ImgAnnotation::texts});

    // Definitions: the message.
    imgAnnotations.def(py::init<>(), "Construct ImgAnnotations message.")
        .def(py::init([](const vnt::SharedItemVector<ImgAnnotation>& annotations) { return new ImgAnnotations(shared_item_list::copyItems(annotations)); },
                      [](const vnt::SharedItemVector<ImgAnnotation>& annotations) {
                          // pybind11 uses the first factory when ImgAnnotations itself is created
                          // and this one when a Python subclass is, so the two must build the
                          // message alike. The returned pointer passes to pybind11, which then
                          // owns the object.
                          return new vnt::Py<ImgAnnotations>(shared_item_list::copyItems(annotations));
                      }),
             py::arg("annotations"), py::pos_only(), "");
    defineFields(imgAnnotations, Field{"annotations", &ImgAnnotations::annotations});
    // pos_only makes the argument positional, as in the constructor above: setTransformation(t)
    // works, while setTransformation(transformation=t) raises a TypeError.
    imgAnnotations.def("getTransformation", &ImgAnnotations::getTransformation)
        .def("setTransformation", &ImgAnnotations::setTransformation, py::arg("transformation"), py::pos_only());
}

}  // namespace vantrel
