#pragma once

#include <cstdint>

namespace vnt {

/// The processors of a device, on which its nodes, scripts and firmware run.
enum class ProcessorType : std::int32_t { LEON_CSS = 0, LEON_MSS = 1, CPU = 2, DSP = 3 };

}  // namespace vnt
