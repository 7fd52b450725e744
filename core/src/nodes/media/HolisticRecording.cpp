/*
 * Wires recording or replay nodes to the cameras of a pipeline. Recording gives each requested
 * output a RecordVideo node, with a VideoEncoder in between when encoding is enabled and the
 * camera has a device, and then writes a manifest that names the files by camera socket. Replay
 * reads that manifest, finds a stream for each camera's socket and sets a ReplayVideo node as the
 * camera's mock ISP. Both leave out cameras that are already replaying and build those not yet
 * built.
 */
#include "pipeline/HolisticRecording.hpp"

#include <filesystem>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "vantrel/core/JsonDepth.hpp"
#include "vantrel/core/PrivateFiles.hpp"
#include "vantrel/core/RegularFile.hpp"
#include "vantrel/nodes/camera/Camera.hpp"
#include "vantrel/nodes/media/Record.hpp"
#include "vantrel/nodes/media/Replay.hpp"
#include "vantrel/nodes/media/VideoEncoder.hpp"

namespace vnt::detail {

namespace holistic {

// A manifest lists a few streams: anything much larger is not one.
constexpr std::size_t MAX_MANIFEST_BYTES = 1u << 20;

// The cameras are collected into a list of their own, so callers can add nodes to the pipeline
// while looping over the result.
std::vector<std::shared_ptr<node::Camera>> camerasOf(const PipelineImpl& pipeline) {
    std::vector<std::shared_ptr<node::Camera>> cameras;
    for(const auto& n : pipeline.getAllNodes()) {
        if(auto camera = std::dynamic_pointer_cast<node::Camera>(n)) cameras.push_back(std::move(camera));
    }
    return cameras;
}

}  // namespace holistic

void setUpHolisticRecord(PipelineImpl& pipeline, const RecordConfig& config) {
    const auto cameras = holistic::camerasOf(pipeline);
    // This comes before the folder check, so a pipeline without cameras accepts an empty outputDir
    // and writes nothing.
    if(cameras.empty()) return;
    if(config.outputDir.empty()) throw std::runtime_error("Holistic recording needs a folder to record to (RecordConfig.outputDir is empty)");
    std::filesystem::create_directories(config.outputDir);
    nlohmann::json streams = nlohmann::json::array();
    for(const auto& camera : cameras) {
        if(camera->isReplaying()) continue;
        if(!camera->isBuilt()) camera->build();
        const auto outputs = camera->getRequestedOutputs();
        const auto& requests = camera->properties().outputRequests;
        for(std::size_t k = 0; k < outputs.size(); ++k) {
            // The index keeps several outputs of one camera apart: if the socket prints as CAM_A,
            // its second output (k = 1) records to CAM_A_1.mp4 and CAM_A_1.meta.
            const std::string name = fmt::format("{}_{}", toString(camera->getBoardSocket()), k);
            auto record = std::make_shared<node::RecordVideo>();
            record->setRecordVideoFile(config.outputDir / (name + ".mp4"))
                .setRecordMetadataFile(config.outputDir / (name + ".meta"))
                .setCompressionLevel(config.compressionLevel);
            pipeline.add(record);
            const bool encode = config.videoEncoding.enabled && camera->getDevice() != nullptr;
            if(encode) {
                auto encoder = std::make_shared<node::VideoEncoder>(camera->getDevice());
                encoder->setProfile(config.videoEncoding.profile);
                encoder->setBitrate(config.videoEncoding.bitrate);
                encoder->setLossless(config.videoEncoding.lossless);
                encoder->setQuality(config.videoEncoding.quality);
                // Request k describes output k, but the two lists are separate, so the index is
                // checked first. With no matching request, or no rate in it, the encoder keeps its
                // own default frame rate.
                if(k < requests.size()) {
                    if(auto fps = highestFps(requests[k].capability.fps)) encoder->setFrameRate(*fps);
                }
                pipeline.add(encoder);
                outputs[k]->link(encoder->input);
                encoder->out.link(record->input);
            } else {
                outputs[k]->link(record->input);
            }
            streams.push_back({{"socket", toString(camera->getBoardSocket())},
                               {"output", k},
                               {"video", name + ".mp4"},
                               {"metadata", name + ".meta"},
                               {"encoded", encode}});
        }
    }
    // Written last, so an exception while the nodes are being wired leaves no new manifest behind.
    // It describes files that the nodes have yet to fill, and its stream list is empty if all the
    // cameras were replaying.
    writeNewFile(config.outputDir / HOLISTIC_MANIFEST, nlohmann::json{{"version", 1}, {"streams", streams}}.dump(2), NewFilePlacement::Replace,
                 "Cannot write the recording's manifest");
}

void setUpHolisticReplay(PipelineImpl& pipeline, const std::string& path) {
    const std::filesystem::path folder(path);
    // Passing an error code keeps exists() from throwing: a folder that cannot be examined is
    // reported like one without a manifest.
    std::error_code missing;
    if(!std::filesystem::exists(folder / HOLISTIC_MANIFEST, missing)) {
        throw std::runtime_error(fmt::format("'{}' holds no holistic recording (no {})", path, HOLISTIC_MANIFEST));
    }
    const std::string text = readRegularTextFile(folder / HOLISTIC_MANIFEST, MAX_DOCUMENT_FILE_BYTES, "Cannot read the manifest of a recording");
    nlohmann::json manifest;
    try {
        manifest = parseJson(text, "The manifest of a recording");
    } catch(const nlohmann::json::exception& e) {
        throw std::runtime_error(fmt::format("The manifest of recording '{}' is damaged: {}", path, e.what()));
    }
    // The order matters: contains() must come before the brackets, which would insert a null entry
    // for a missing key in this non-const object.
    if(!manifest.is_object() || !manifest.contains("streams") || !manifest["streams"].is_array()) {
        throw std::runtime_error(fmt::format("The manifest of recording '{}' lists no streams", path));
    }
    for(const auto& camera : holistic::camerasOf(pipeline)) {
        if(camera->isReplaying()) continue;
        if(!camera->isBuilt()) camera->build();
        const std::string socket = toString(camera->getBoardSocket());
        const nlohmann::json* chosen = nullptr;
        // The first match wins. A camera recorded with outputs 0 and 1 has two entries for its
        // socket, listed in that order, and replays output 0.
        for(const auto& stream : manifest["streams"]) {
            if(stream.is_object() && stream.value("socket", "") == socket && stream.contains("video") && stream["video"].is_string()) {
                chosen = &stream;
                break;
            }
        }
        if(chosen == nullptr) throw std::runtime_error(fmt::format("Recording '{}' has no stream of camera socket {}", path, socket));
        // Names inside the folder only: a manifest cannot point the replay elsewhere.
        const std::filesystem::path video = std::filesystem::path((*chosen)["video"].get<std::string>()).filename();
        auto replay = std::make_shared<node::ReplayVideo>();
        replay->setReplayVideoFile(folder / video);
        if(chosen->contains("metadata") && (*chosen)["metadata"].is_string()) {
            const auto metadata = folder / std::filesystem::path((*chosen)["metadata"].get<std::string>()).filename();
            // Metadata is optional: without the entry or its file, the video is replayed alone.
            if(std::filesystem::exists(metadata)) replay->setReplayMetadataFile(metadata);
        }
        pipeline.add(replay);
        camera->setMockIsp(*replay);
    }
}

}  // namespace vnt::detail
