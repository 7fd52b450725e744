/*
 * Makes the Virtual Projection Pattern settings available to Python as a message with a nested
 * injection record and a coloring enumeration. Each setting can be reached in two ways, through a
 * getter and setter pair or as a property, and both are bound to the same C++ member. The nested
 * types are declared with the message before the chain is passed on, and their members follow
 * afterwards.
 */
#include <string>

#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/other/VppConfig.hpp"

namespace vantrel {

namespace py = pybind11;

void VppConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::VppConfig;
    using Injection = VppConfig::InjectionParameters;
    using Coloring = VppConfig::PatchColoringType;

    // The tag is Buffer, and the constructor's docstring tells Python users so; change the two
    // together. config also has to exist before the two types below, which use it as their scope.
    auto config = declareMessage<VppConfig, vnt::Buffer>(
        m, "VppConfig", vnt::DatatypeEnum::Buffer,
        "VppConfig message. Carries config for Virtual Projection Pattern algorithm");
    auto coloring = declareEnum<Coloring>(config, "PatchColoringType");
    py::class_<Injection> injection(config, "InjectionParameters");

    passChainOn(m, callstack);

    defineEnumMembers(coloring, {{"RANDOM", Coloring::RANDOM, "Random patch coloring"},
                                 {"MAXDIST", Coloring::MAXDIST, "Color with most distant color"}});
    // Has to follow the member definitions, since it copies the members present at that time into
    // the enclosing class: VppConfig.RANDOM then works beside VppConfig.PatchColoringType.RANDOM.
    coloring.export_values();

    injection.def(py::init<>());
    // A new injection setting needs an entry here and one in defineFields below, or one of the two
    // ways to reach it is missing.
    defineAccessors(injection, "getUseInjection", "setUseInjection", &Injection::useInjection);
    defineAccessors(injection, "getKernelSize", "setKernelSize", &Injection::kernelSize);
    defineAccessors(injection, "getTextureThreshold", "setTextureThreshold", &Injection::textureThreshold);
    defineAccessors(injection, "getConfidenceThreshold", "setConfidenceThreshold", &Injection::confidenceThreshold);
    defineAccessors(injection, "getMorphologyIterations", "setMorphologyIterations", &Injection::morphologyIterations);
    // The getter of this flag is spelled isUseMorphology, while useInjection, also a flag, has
    // getUseInjection; Python callers rely on both spellings.
    defineAccessors(injection, "isUseMorphology", "setUseMorphology", &Injection::useMorphology);
    defineFields(injection, Field{"useInjection", &Injection::useInjection}, Field{"kernelSize", &Injection::kernelSize},
                 Field{"textureThreshold", &Injection::textureThreshold}, Field{"confidenceThreshold", &Injection::confidenceThreshold},
                 Field{"morphologyIterations", &Injection::morphologyIterations}, Field{"useMorphology", &Injection::useMorphology});
    // Prints the injection flag alone, as 1 or 0, followed by literal dots for the rest: with
    // useInjection true the text contains useInjection=1 and three dots.
    injection.def("__repr__", [](const Injection& self) {
        return "<VppInjectionParameters useInjection=" + std::to_string(self.useInjection ? 1 : 0) + "...>";
    });

    config.def(py::init<>(),
               "A configuration with the default settings. Its getDatatype() reports DatatypeEnum.Buffer,\n"
               "not DatatypeEnum.VppConfig; node inputs declared for VppConfig accept it all the same.");
    defineAccessors(config, "getBlending", "setBlending", &VppConfig::blending);
    defineAccessors(config, "getDistanceGamma", "setDistanceGamma", &VppConfig::distanceGamma);
    defineAccessors(config, "getMaxPatchSize", "setMaxPatchSize", &VppConfig::maxPatchSize, "value", "Returns the maximum patch size.",
                    "Sets the maximum patch size (0 to 255).");
    defineAccessors(config, "getPatchColoringType", "setPatchColoringType", &VppConfig::patchColoringType, "type",
                    "Returns the current patch coloring type.", "Sets the patch coloring type.");
    defineAccessors(config, "getUniformPatch", "setUniformPatch", &VppConfig::uniformPatch, "value",
                    "Returns true when uniform patching is enabled.", "Enables or disables uniform patching.");
    // The accessors copy the record; the property below reads it as a view.
    defineAccessors(config, "getInjectionParameters", "setInjectionParameters", &VppConfig::injectionParameters, "params",
                    "Returns a copy of the current injection parameters.", "Sets the injection parameters (copied).");
    defineAccessors(config, "getMaxNumThreads", "setMaxNumThreads", &VppConfig::maxNumThreads);
    defineAccessors(config, "getMaxFPS", "setMaxFPS", &VppConfig::maxFPS);
    config.def("__repr__", &VppConfig::str);
    // Since injectionParameters reads as a view, config.injectionParameters.kernelSize = 5 changes
    // the message itself. The same assignment on the result of getInjectionParameters() changes a
    // copy and has no effect until setInjectionParameters stores it.
    defineFields(config, Field{"blending", &VppConfig::blending}, Field{"distanceGamma", &VppConfig::distanceGamma},
                 Field{"maxPatchSize", &VppConfig::maxPatchSize}, Field{"patchColoringType", &VppConfig::patchColoringType},
                 Field{"uniformPatch", &VppConfig::uniformPatch}, Field{"injectionParameters", &VppConfig::injectionParameters},
                 Field{"maxNumThreads", &VppConfig::maxNumThreads}, Field{"maxFPS", &VppConfig::maxFPS});
}

}  // namespace vantrel
