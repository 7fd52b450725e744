#pragma once

// Holistic record and replay of a pipeline: nodes added at build so that the
// camera outputs are recorded to a folder, or fed from one.

#include <string>

#include "vantrel/pipeline/Pipeline.hpp"
#include "vantrel/pipeline/RecordReplay.hpp"

namespace vnt::detail {

/// The manifest a holistic recording writes into its folder.
inline constexpr const char* HOLISTIC_MANIFEST = "recording.json";

/**
 * Records every requested output of every camera of `pipeline` into
 * `config.outputDir` (made when missing): `<socket>_<n>.mp4` with its
 * metadata beside it (`.meta`), through a VideoEncoder on the camera's device
 * with the configured encoding when video encoding is enabled, else encoded
 * by the recorder; and `recording.json`, which lists the streams.
 * @throws std::runtime_error when there is something to record and no folder
 */
void setUpHolisticRecord(PipelineImpl& pipeline, const RecordConfig& config);

/**
 * Feeds every camera of `pipeline` from the first recorded stream of its
 * socket in the folder `path` (a ReplayVideo set as the camera's mock ISP).
 * @throws std::runtime_error when the folder holds no manifest, or no stream for a camera's socket
 */
void setUpHolisticReplay(PipelineImpl& pipeline, const std::string& path);

}  // namespace vnt::detail
