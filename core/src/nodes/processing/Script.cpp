#include "vantrel/nodes/processing/Script.hpp"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vnt {
namespace node {

Script::~Script() = default;

void Script::setScriptPath(const std::filesystem::path& path, const std::string& name) {
    std::ifstream file(path, std::ios::binary);
    if(!file) throw std::runtime_error("Script: cannot read the script file " + path.string());
    scriptData.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    scriptPath = path;
    properties().scriptUri = "asset:__script";
    properties().scriptName = name.empty() ? path.string() : name;
}

void Script::setScript(const std::string& script, const std::string& name) {
    setScript(std::vector<std::uint8_t>(script.begin(), script.end()), name);
}

void Script::setScript(const std::vector<std::uint8_t>& data, const std::string& name) {
    scriptData = data;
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
