/*
 * Maps each OpenVINO version constant to its display text, such as "2021.4", and throws for a
 * value that is none of them.
 */
#include "vantrel/nodes/nn/OpenVINO.hpp"

#include <stdexcept>

namespace vnt {

std::string OpenVINO::getVersionName(Version version) {
    switch(version) {
        case Version::VERSION_2020_3:
            return "2020.3";
        case Version::VERSION_2020_4:
            return "2020.4";
        case Version::VERSION_2021_1:
            return "2021.1";
        case Version::VERSION_2021_2:
            return "2021.2";
        case Version::VERSION_2021_3:
            return "2021.3";
        case Version::VERSION_2021_4:
            return "2021.4";
        case Version::VERSION_2022_1:
            return "2022.1";
        case Version::VERSION_UNIVERSAL:
            return "universal";
    }
    // Reached only by a value outside the listed constants, for instance one cast from an integer;
    // the message shows its number.
    throw std::invalid_argument("Unknown OpenVINO version: " + std::to_string(static_cast<std::int32_t>(version)));
}

}  // namespace vnt
