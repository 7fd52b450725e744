/*
 * Turns depth-filter configurations into a chain of stages and runs 16-bit depth frames through it
 * on the host. A configuration is two parallel lists, filter indices and parameters, which its
 * editing methods extend or replace under the configuration's lock. FilterPipeline::apply copies
 * both under that lock, checks them and edits its stages; run then sends an image through the
 * stages in order. The node's loop applies the initial configuration first and drains waiting ones
 * before it takes a frame. The pipeline is local to that loop, so it needs no lock of its own.
 */
#include "vantrel/nodes/sensors/ImageFilters.hpp"

#include <functional>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "vantrel/messages/image/ImgFrame.hpp"

namespace vnt {

namespace {

namespace fp = filters::params;

// Wraps the fields in an object whose single key names the kind of filter. The last branch takes
// whatever the earlier ones did not match, so a kind added to the variant needs its own branch
// before it.
nlohmann::json paramsJson(const FilterParams& params) {
    return std::visit(
        [](const auto& p) -> nlohmann::json {
            using T = std::decay_t<decltype(p)>;
            if constexpr(std::is_same_v<T, fp::MedianFilter>) {
                return {{"median", static_cast<std::int32_t>(p)}};
            } else if constexpr(std::is_same_v<T, fp::SpatialFilter>) {
                return {{"spatial",
                         {{"enable", p.enable}, {"holeFillingRadius", p.holeFillingRadius}, {"alpha", p.alpha}, {"delta", p.delta}, {"numIterations", p.numIterations}}}};
            } else if constexpr(std::is_same_v<T, fp::SpeckleFilter>) {
                return {{"speckle", {{"enable", p.enable}, {"speckleRange", p.speckleRange}, {"differenceThreshold", p.differenceThreshold}}}};
            } else {
                return {{"temporal",
                         {{"enable", p.enable}, {"persistencyMode", static_cast<std::int32_t>(p.persistencyMode)}, {"alpha", p.alpha}, {"delta", p.delta}}}};
            }
        },
        params);
}

// The ToF presets: median, speckle, spatial and temporal filtering, with steps in
// millimetres that grow with the range (depth noise grows with distance).
std::vector<FilterParams> presetPipeline(ImageFiltersPresetMode mode) {
    // These starting values are the mid-range preset, which is why its case only breaks. Low range
    // narrows the step to 20 and the median to 3x3 but keeps alpha 0.4; high range widens the step
    // to 100 and lowers alpha to 0.3 but keeps 5x5.
    int step = 50;
    fp::MedianFilter median = fp::MedianFilter::KERNEL_5x5;
    float temporalAlpha = 0.4f;
    switch(mode) {
        case ImageFiltersPresetMode::TOF_LOW_RANGE:
            step = 20;
            median = fp::MedianFilter::KERNEL_3x3;
            break;
        case ImageFiltersPresetMode::TOF_MID_RANGE:
            break;
        case ImageFiltersPresetMode::TOF_HIGH_RANGE:
            step = 100;
            temporalAlpha = 0.3f;
            break;
    }
    fp::SpeckleFilter speckle;
    speckle.enable = true;
    speckle.speckleRange = 50;
    speckle.differenceThreshold = static_cast<std::uint32_t>(step);
    fp::SpatialFilter spatial;
    spatial.enable = true;
    spatial.holeFillingRadius = 2;
    spatial.alpha = 0.5f;
    spatial.delta = step;
    spatial.numIterations = 1;
    fp::TemporalFilter temporal;
    temporal.enable = true;
    temporal.persistencyMode = fp::TemporalFilter::PersistencyMode::VALID_2_IN_LAST_4;
    temporal.alpha = temporalAlpha;
    temporal.delta = step;
    // The order here is the order of execution: setProfilePreset numbers the entries 0 to 3 and
    // run goes through them by position.
    return {median, speckle, spatial, temporal};
}

}  // namespace

ImageFiltersConfig::~ImageFiltersConfig() = default;

void ImageFiltersConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        j["filterIndices"] = filterIndices;
        // Made an array explicitly, so that an empty filter list is written as [] and not as null.
        nlohmann::json params = nlohmann::json::array();
        for(const auto& p : filterParams) params.push_back(paramsJson(p));
        j["filterParams"] = std::move(params);
    });
}

ImageFiltersConfig& ImageFiltersConfig::insertFilter(const FilterParams& params) {
    const auto guard = lock();
    // The index after the last filter this configuration adds or changes.
    std::int32_t next = 0;
    // Numbers count within this configuration, not within a running pipeline: after indices 0 and
    // 3 the next is 4, and an empty configuration starts at 0, which replaces the first stage of a
    // pipeline that already has one.
    for(const std::int32_t index : filterIndices) next = std::max(next, index + 1);
    filterIndices.push_back(next);
    filterParams.push_back(params);
    return *this;
}

// Appends a change and keeps earlier entries for the same index; apply works through the list in
// order, so the last one wins.
ImageFiltersConfig& ImageFiltersConfig::updateFilterAtIndex(std::int32_t index, const FilterParams& params) {
    if(index < 0) throw std::invalid_argument(fmt::format("ImageFiltersConfig filter index must not be negative, got {}", index));
    const auto guard = lock();
    filterIndices.push_back(index);
    filterParams.push_back(params);
    return *this;
}

// Drops the edits gathered so far. Since the preset names indices 0 to 3, a pipeline that already
// has more stages keeps those from 4 on.
void ImageFiltersConfig::setProfilePreset(ImageFiltersPresetMode presetMode) {
    const auto pipeline = presetPipeline(presetMode);
    const auto guard = lock();
    filterIndices.clear();
    for(std::size_t i = 0; i < pipeline.size(); ++i) filterIndices.push_back(static_cast<std::int32_t>(i));
    filterParams = pipeline;
}

namespace imagefilters {

void FilterPipeline::apply(const ImageFiltersConfig& config) {
    std::vector<std::int32_t> indices;
    std::vector<FilterParams> params;
    {
        // Both lists are copied under one lock so that they belong to the same moment; the checks
        // and edits below then run without holding it.
        const auto guard = config.lock();
        indices = config.filterIndices;
        params.assign(config.filterParams.begin(), config.filterParams.end());
    }
    // Parameters without indices stand for the whole pipeline: they replace all stages, and if
    // there are none either, run hands images through unfiltered.
    if(indices.empty()) {
        filters.clear();
        for(auto& p : params) filters.push_back(Stage{std::move(p), {}});
        return;
    }
    if(indices.size() != params.size()) {
        throw std::invalid_argument(
            fmt::format("ImageFiltersConfig has {} filter indices but {} filter parameters", indices.size(), params.size()));
    }
    // Checked as a whole first: a bad configuration changes nothing.
    std::size_t size = filters.size();
    // Follows the size the pipeline would reach. With two stages, indices 2, 3 pass because 2
    // raises the size to 3; indices 3, 2 throw, as 3 would leave a gap.
    for(const std::int32_t index : indices) {
        if(index < 0 || static_cast<std::size_t>(index) > size) {
            throw std::invalid_argument(fmt::format("ImageFiltersConfig names filter {}, but the pipeline has {} filters", index, size));
        }
        if(static_cast<std::size_t>(index) == size) ++size;
    }
    for(std::size_t i = 0; i < indices.size(); ++i) {
        const auto index = static_cast<std::size_t>(indices[i]);
        if(index == filters.size()) {
            filters.push_back(Stage{params[i], {}});
        } else {
            // Another kind of filter, or new temporal parameters, starts a fresh history.
            filters[index] = Stage{params[i], {}};
        }
    }
}

cv::Mat FilterPipeline::run(const cv::Mat& depth) {
    // Copies only the matrix header, so with no stage active the result shares its pixels with the
    // input.
    cv::Mat image = depth;
    for(auto& stage : filters) {
        std::visit(
            [&](const auto& p) {
                using T = std::decay_t<decltype(p)>;
                if constexpr(std::is_same_v<T, fp::MedianFilter>) {
                    if(p != fp::MedianFilter::MEDIAN_OFF) image = depthfilters::median(image, static_cast<int>(p));
                } else if constexpr(std::is_same_v<T, fp::SpatialFilter>) {
                    // Leaves only the visitor: this stage is skipped and the loop goes on with the
                    // next.
                    if(!p.enable) return;
                    depthfilters::SpatialParams s;
                    s.holeFillingRadius = p.holeFillingRadius;
                    s.alpha = p.alpha;
                    s.delta = p.delta == 0 ? 3 : p.delta;  // 0: the automatic step
                    s.numIterations = p.numIterations;
                    image = depthfilters::spatial(image, s);
                } else if constexpr(std::is_same_v<T, fp::SpeckleFilter>) {
                    if(p.enable) image = depthfilters::speckle(image, p.speckleRange, p.differenceThreshold);
                } else {
                    if(!p.enable) return;
                    depthfilters::TemporalParams t;
                    // A plain cast, so both enums must give the same numbers to the same modes.
                    t.persistency = static_cast<depthfilters::Persistency>(p.persistencyMode);
                    t.alpha = p.alpha;
                    t.delta = p.delta == 0 ? 3 : p.delta;
                    image = stage.temporal.apply(image, t);
                }
            },
            stage.params);
    }
    return image;
}

}  // namespace imagefilters

namespace node {

ImageFilters::ImageFilters() = default;
ImageFilters::ImageFilters(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
ImageFilters::~ImageFilters() = default;

ImageFilters& ImageFilters::build(Output& source, ImageFiltersPresetMode presetMode) {
    source.link(input);
    return build(presetMode);
}

ImageFilters& ImageFilters::build(ImageFiltersPresetMode presetMode) {
    setDefaultProfilePreset(presetMode);
    return *this;
}

void ImageFilters::setDefaultProfilePreset(ImageFiltersPresetMode mode) {
    initialConfig->setProfilePreset(mode);
}

void ImageFilters::runHostImplementation() {
    // Created for each run, so temporal history does not carry over from one run to the next.
    imagefilters::FilterPipeline pipeline;
    {
        const std::shared_ptr<ImageFiltersConfig> initial = shareSetting(initialConfig);
        pipeline.apply(initial ? *initial : properties().initialConfig);
    }
    while(mainLoop()) {
        std::vector<std::reference_wrapper<MessageQueue>> queues{inputConfig, input};
        if(!MessageQueue::waitAny(queues)) {
            if(!isRunning()) break;
            continue;
        }
        // Configurations first: they apply to the frames that arrived with them.
        while(auto config = inputConfig.tryGet<ImageFiltersConfig>()) pipeline.apply(*config);
        // May be empty, as a configuration alone also ends the wait.
        auto frame = input.tryGet<ImgFrame>();
        if(!frame) continue;
        const cv::Mat depth = frame->getFrame(true);
        if(depth.type() != CV_16UC1) {
            throw std::runtime_error(fmt::format("ImageFilters filters 16-bit depth frames (RAW16 and the like), got a frame of type {}",
                                                 static_cast<int>(frame->getType())));
        }
        auto out = std::make_shared<ImgFrame>();
        out->setMetadata(*frame);
        out->setCvFrame(pipeline.run(depth), ImgFrame::Type::RAW16);
        output.send(out);
    }
}

}  // namespace node
}  // namespace vnt
