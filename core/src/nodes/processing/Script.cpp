/*
 * Holds a script's bytes and describes them in the node's properties. Loading from a file and
 * passing the script directly both replace bytes, path and name together, so the last call wins.
 */
#include "vantrel/nodes/processing/Script.hpp"

#include <stdexcept>

#include "vantrel/core/RegularFile.hpp"

namespace vnt {
namespace node {

Script::~Script() = default;

void Script::setScriptPath(const std::filesystem::path& path, const std::string& name) {
    // Read before anything else changes: an exception here leaves the earlier path and name in
    // place.
    scriptData = readRegularFile(path, MAX_DOCUMENT_FILE_BYTES, "Script: cannot read the script file");
    scriptPath = path;
    properties().scriptUri = "asset:__script";
    properties().scriptName = name.empty() ? path.string() : name;
}

void Script::setScript(const std::string& script, const std::string& name) {
    setScript(std::vector<std::uint8_t>(script.begin(), script.end()), name);
}

void Script::setScript(const std::vector<std::uint8_t>& data, const std::string& name) {
    scriptData = data;
    // Cleared so that getScriptPath does not report a file loaded earlier.
    scriptPath.clear();
    properties().scriptUri = "asset:__script";
    properties().scriptName = name.empty() ? "<script>" : name;
}

std::filesystem::path Script::getScriptPath() const {
    return scriptPath;
}

std::string Script::getScriptName() const {
    return properties().scriptName;
}

void Script::setProcessor(ProcessorType type) {
    properties().processor = type;
}

ProcessorType Script::getProcessor() const {
    return properties().processor;
}

}  // namespace node
}  // namespace vnt
