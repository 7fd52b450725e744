#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "vantrel/nodes/nn/ModelZoo.hpp"
#include "vantrel/nodes/nn/NNArchive.hpp"

namespace vnt {

/**
 * The archive a model stands for: the archive itself, else the zoo's archive for a description or a model id.
 * `platform` is asked only when the description leaves the platform empty. A zoo model that is no archive is
 * refused with std::invalid_argument, "`who`: the zoo's model '…' is no model archive ('…')" followed by
 * `consequence`, which says what the caller needed the archive for.
 */
NNArchive archiveOfModel(const std::variant<NNModelDescription, NNArchive, std::string>& model,
                         std::string_view who,
                         const std::function<std::string()>& platform,
                         std::string_view consequence);

}  // namespace vnt
