#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/MapData.hpp"

namespace vantrel {

namespace py = pybind11;

void MapDataBindings::bind(py::module_& m, BindingCallstack* callstack) {
    // Declarations.
    // The core class declares no datatype of its own: it reports Buffer's.
    auto mapData = declareMessage<vnt::MapData, vnt::Buffer>(
        m, "MapData", vnt::DatatypeEnum::Buffer,
        "MapData message. Carries grid map data and minX/minY messages to help place it\nin 3D space.");

    passChainOn(m, callstack);

    // Definitions.
    mapData.def(py::init<>())
        .def("__repr__", &vnt::MapData::str)
        .def_property(
            "map",
            // The frame is the message's own member; the object co-owns the whole message.
            [](const std::shared_ptr<vnt::MapData>& self) { return std::shared_ptr<vnt::ImgFrame>(self, &self->map); },
            [](vnt::MapData& self, const std::shared_ptr<const vnt::ImgFrame>& frame) {
                if(!frame) throw py::type_error("MapData.map must be an ImgFrame, not None");
                // Read under the given frame's lock, written under the member frame's: one at a time.
                vnt::ImgFrame copy;
                {
                    const auto guard = frame->lock();
                    copy = *frame;
                }
                const auto guard = self.map.lock();
                self.map = std::move(copy);
            });
    defineFields(mapData, Field{"minX", &vnt::MapData::minX}, Field{"minY", &vnt::MapData::minY});
}

}  // namespace vantrel
