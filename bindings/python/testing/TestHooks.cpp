// Test-only extension module: reaches the array converter, the core library's
// records and native calls directly. Never installed. The hooks of each area
// are in testing/<area>/, as the module's units are in <area>/.
#include "testing/TestHooks.hpp"

PYBIND11_MODULE(_vantrel_test_hooks, m) {
    vantrel::defineCoreTestHooks(m);
    vantrel::defineMessageTestHooks(m);
    vantrel::defineDeviceTestHooks(m);
    vantrel::definePipelineTestHooks(m);
    vantrel::defineNodeTestHooks(m);
}
