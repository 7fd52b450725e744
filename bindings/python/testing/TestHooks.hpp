#pragma once

#include <pybind11/pybind11.h>

namespace vantrel {

// Each area's test hooks, defined in testing/<area>/, all on the one test-only module.
void defineCoreTestHooks(pybind11::module_& m);
void defineMessageTestHooks(pybind11::module_& m);
void defineDeviceTestHooks(pybind11::module_& m);
void definePipelineTestHooks(pybind11::module_& m);
void defineNodeTestHooks(pybind11::module_& m);

}  // namespace vantrel
