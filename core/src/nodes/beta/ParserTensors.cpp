#include "vantrel/nodes/beta/ParserTensors.hpp"

#include <optional>
#include <stdexcept>

#include <fmt/format.h>

namespace vnt::beta::parsing {

std::string selectOutputLayer(const NNData& data, const std::string& configured, std::string_view parser) {
    if(!configured.empty()) {
        if(!data.getTensorInfo(configured)) {
            throw std::runtime_error(fmt::format("{}: the network results have no output layer '{}'", parser, configured));
        }
        return configured;
    }
    const auto names = data.getAllLayerNames();
    if(names.size() != 1) {
        throw std::runtime_error(fmt::format(
            "{}: the network results hold {} output layers; set the output layer name to choose one", parser, names.size()));
    }
    return names.front();
}

const std::string& requireOutputLayer(const NNData& data, const std::string& name, std::string_view role, std::string_view parser) {
    if(name.empty()) throw std::runtime_error(fmt::format("{}: the {} output layer is not configured", parser, role));
    if(!data.getTensorInfo(name)) {
        throw std::runtime_error(fmt::format("{}: the network results have no {} output layer '{}'", parser, role, name));
    }
    return name;
}

namespace {

xt::xarray<float> readParserTensor(const NNData& data, const std::string& name, std::optional<TensorInfo::StorageOrder> order,
                                   std::string_view parser) {
    try {
        return order ? data.getTensor<float>(name, *order, true) : data.getTensor<float>(name, true);
    } catch(const std::exception& e) {
        throw std::runtime_error(fmt::format("{}: output layer '{}' cannot be read: {}", parser, name, e.what()));
    }
}

}  // namespace

xt::xarray<float> readFloatTensor(const NNData& data, const std::string& name, std::string_view parser) {
    return readParserTensor(data, name, std::nullopt, parser);
}

xt::xarray<float> readFloatTensor(const NNData& data, const std::string& name, TensorInfo::StorageOrder order, std::string_view parser) {
    return readParserTensor(data, name, order, parser);
}

std::string shapeText(const xt::xarray<float>::shape_type& shape) {
    std::string text = "(";
    for(std::size_t k = 0; k < shape.size(); ++k) text += fmt::format("{}{}", k == 0 ? "" : ", ", shape[k]);
    return text + ")";
}

void stampResult(const Buffer& source, Buffer& result) {
    result.setSequenceNum(source.getSequenceNum());
    result.setTimestamp(source.getTimestamp());
    result.setTimestampDevice(source.getTimestampDevice());
    result.setTimestampSystem(source.getTimestampSystem());
}

void stampResult(const NNData& source, Buffer& result, Transformable& transformable) {
    stampResult(source, result);
    std::optional<ImgTransformation> transformation;
    {
        const auto guard = source.lock();
        transformation = source.transformation;
    }
    if(transformation) transformable.setTransformation(*transformation);
}

}  // namespace vnt::beta::parsing
