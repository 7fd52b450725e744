// Heavy headers shared by nearly every binding unit, compiled once.
#pragma once

#include "core/NumpyApi.hpp"

#include <pybind11/chrono.h>
#include <pybind11/functional.h>
#include <pybind11/numpy.h>
#include <pybind11/operators.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl_bind.h>

#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>

#include "core/OpaqueTypes.hpp"
