#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "vantrel/core/common/Enumerations.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt {

/// Specify ScriptProperties options such as script uri, script name, ...
struct ScriptProperties : PropertiesSerializable<Properties, ScriptProperties> {
    /// Uri which points to actual script
    std::string scriptUri;
    /// Name of script
    std::string scriptName = "<script>";
    /// Which processor should execute the script
    ProcessorType processor = ProcessorType::LEON_MSS;
};

namespace node {

/**
 * Script node: runs a user script on one of the device's processors, reading
 * and writing the inputs and outputs created through `inputs` and `outputs`.
 * Scripts run inside device firmware only: a pipeline that needs this node on
 * an emulated device fails to start, naming it.
 */
class Script : public DeviceNodeCRTP<DeviceNode, Script, ScriptProperties> {
   public:
    static constexpr const char* NAME = "Script";

    explicit Script(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
    ~Script() override;

    /// Inputs to Script node. Can be accessed using subscript operator (Eg: inputs['in1']) By default inputs are set to blocking with queue size 8
    InputMap inputs{*this, "io", {"", "", true, 8, {{DatatypeEnum::Buffer, true}}, false}};
    /// Outputs from Script node. Can be accessed subscript operator (Eg: outputs['out1'])
    OutputMap outputs{*this, "io", {"", "", {{DatatypeEnum::Buffer, true}}}, true};

    /**
     * Specify local filesystem path to load the script
     * @param path Filesystem path to load the script
     * @param name Optionally set a name of this script, otherwise the name defaults to the path
     * @throws std::runtime_error when the file cannot be read
     */
    void setScriptPath(const std::filesystem::path& path, const std::string& name = "");
    /**
     * Sets script data to be interpreted
     * @param script Script string to be interpreted
     * @param name Optionally set a name of this script
     */
    void setScript(const std::string& script, const std::string& name = "");
    /**
     * Sets script data to be interpreted
     * @param data Binary data that represents the script to be interpreted
     * @param name Optionally set a name of this script
     */
    void setScript(const std::vector<std::uint8_t>& data, const std::string& name = "");
    /// @returns filesystem path from where script was loaded, an empty path otherwise
    std::filesystem::path getScriptPath() const;
    /// @returns name of script: the one given, else the path it was loaded from, else "<script>"
    std::string getScriptName() const;
    /// Set on which processor the script should run. Leon CSS or Leon MSS
    void setProcessor(ProcessorType type);
    /// Get on which processor the script should run. Leon CSS or Leon MSS
    ProcessorType getProcessor() const;
    /// The script's bytes, as set last (empty before).
    const std::vector<std::uint8_t>& getScriptData() const { return scriptData; }

   private:
    std::filesystem::path scriptPath;
    std::vector<std::uint8_t> scriptData;
};

}  // namespace node
}  // namespace vnt
