// Test-only extension module: reaches the array converter, the core library's
// records and native calls directly. Never installed. The hooks of each area
// are in testing/<area>/, as the module's units are in <area>/.
#include "testing/TestHooks.hpp"

#include "core/ExceptionTranslation.hpp"

PYBIND11_MODULE(_vantrel_test_hooks, m) {
    // The module's own translator, for the core exceptions these hooks raise; it reaches no other module.
    pybind11::module_::import("vantrel");
    vantrel::useModuleExceptionTranslator();
    vantrel::defineCoreTestHooks(m);
    vantrel::defineMessageTestHooks(m);
    vantrel::defineDeviceTestHooks(m);
    vantrel::definePipelineTestHooks(m);
    vantrel::defineNodeTestHooks(m);
}
