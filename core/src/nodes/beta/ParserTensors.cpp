/*
 * Checks and reads the output layers of a network result, with error messages that name the
 * calling parser. A parser can pass its configured name through requireOutputLayer and then call a
 * readFloatTensor overload; both overloads end in readParserTensor.
 */
#include "vantrel/nodes/beta/ParserTensors.hpp"

#include <optional>
#include <stdexcept>

#include <fmt/format.h>

namespace vnt::beta::parsing {

// The returned reference is the name argument itself, so the caller's string must outlive its use.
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
    // A std::exception from getTensor leaves as a std::runtime_error that keeps the message but
    // not the type.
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

// Gives "(1, 3, 4)" for three dimensions and "()" for none.
std::string shapeText(const xt::xarray<float>::shape_type& shape) {
    std::string text = "(";
    for(std::size_t k = 0; k < shape.size(); ++k) text += fmt::format("{}{}", k == 0 ? "" : ", ", shape[k]);
    return text + ")";
}

}  // namespace vnt::beta::parsing
