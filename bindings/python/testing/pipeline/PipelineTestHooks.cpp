// Test hooks of the pipeline area: nodes made as the core and the node units
// make them, and the properties record Python cannot read otherwise.
#include "pipeline/NodeBindingHelpers.hpp"
#include "testing/TestHooks.hpp"
#include "vantrel/device/Device.hpp"
#include "vantrel/pipeline/Pipeline.hpp"
#include "vantrel/pipeline/node/Sync.hpp"

namespace py = pybind11;

namespace vantrel {

namespace pipelinetesthooks_unit {

// A host-capable device node that counts its post-construction steps, for the creator kinds.
class CountingNode : public vnt::DeviceNodeCRTP<vnt::DeviceNode, CountingNode, vnt::SyncProperties>, public vnt::HostRunnable {
   public:
    static constexpr const char* NAME = "CountingNode";
    using DeviceNodeCRTP::DeviceNodeCRTP;
    void postCreateStage() override { ++postCreateSteps; }
    int postCreateSteps = 0;
};

}  // namespace pipelinetesthooks_unit

void definePipelineTestHooks(py::module_& m) {
    using pipelinetesthooks_unit::CountingNode;
    // A device node made for a device by the core itself: no device node class
    // is bound for `create` yet. Returned as a DeviceNode.
    m.def("create_device_sync_node", [](vnt::Pipeline& pipeline, const std::shared_ptr<vnt::Device>& device) {
        return std::static_pointer_cast<vnt::DeviceNode>(pipeline.create<vnt::node::Sync>(device));
    });
    // The creators of the four kinds, as the node units register them, over a
    // node that counts its post-construction steps: (node, steps run).
    m.def("create_with_kind",
          [](vnt::Pipeline& pipeline, const std::string& kind, py::object nodeClass, const std::shared_ptr<vnt::Device>& device) {
              using vantrel::NodeKind;
              std::shared_ptr<vnt::Node> node;
              if(kind == "device") {
                  node = vantrel::createNode<CountingNode, NodeKind::Device>(pipeline, nodeClass, device, {});
              } else if(kind == "host-capable") {
                  node = vantrel::createNode<CountingNode, NodeKind::HostCapable>(pipeline, nodeClass, device, {});
              } else if(kind == "host") {
                  node = vantrel::createNode<CountingNode, NodeKind::Host>(pipeline, nodeClass, device, {});
              } else if(kind == "device-group") {
                  node = vantrel::createNode<CountingNode, NodeKind::DeviceGroup>(pipeline, nodeClass, device, {});
              } else {
                  throw py::value_error("unknown creator kind " + kind);
              }
              auto counting = std::static_pointer_cast<CountingNode>(node);
              return py::make_tuple(std::static_pointer_cast<vnt::DeviceNode>(counting), counting->postCreateSteps);
          });
    // A device node's properties record as its registered class (a view that keeps the node alive); Python has
    // no other way to read them.
    m.def(
        "node_properties", [](vnt::DeviceNode& node) -> vnt::Properties& { return node.getProperties(); },
        py::return_value_policy::reference_internal);
}

}  // namespace vantrel
