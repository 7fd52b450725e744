#include <string>

#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/other/VppConfig.hpp"

namespace vantrel {

namespace py = pybind11;

namespace {

/// A getter and a setter method for one field; the setter returns None.
template <class Class, class Owner, class T>
void defAccessors(Class& cls, const char* getter, const char* setter, T Owner::*member, const char* argument = "value",
                  const char* getterDoc = nullptr, const char* setterDoc = nullptr) {
    auto get = [member](const Owner& self) { return self.*member; };
    auto set = [member](Owner& self, T value) { self.*member = value; };
    if(getterDoc != nullptr) {
        cls.def(getter, get, getterDoc).def(setter, set, py::arg(argument), setterDoc);
    } else {
        cls.def(getter, get).def(setter, set, py::arg(argument));
    }
}

}  // namespace

void VppConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::VppConfig;
    using Injection = VppConfig::InjectionParameters;
    using Coloring = VppConfig::PatchColoringType;

    auto config = declareMessage<VppConfig, vnt::Buffer>(
        m, "VppConfig", vnt::DatatypeEnum::Buffer,
        "VppConfig message. Carries config for Virtual Projection Pattern algorithm.\n\n"
        "Its getDatatype() reports DatatypeEnum.Buffer, not DatatypeEnum.VppConfig; node inputs\n"
        "declared for VppConfig accept it all the same.");
    auto coloring = declareEnum<Coloring>(config, "PatchColoringType");
    py::class_<Injection> injection(config, "InjectionParameters");

    passChainOn(m, callstack);

    defineEnumMembers(coloring, {{"RANDOM", Coloring::RANDOM, "Random patch coloring"},
                                 {"MAXDIST", Coloring::MAXDIST, "Color with most distant color"}});
    coloring.export_values();

    injection.def(py::init<>());
    defAccessors(injection, "getUseInjection", "setUseInjection", &Injection::useInjection);
    defAccessors(injection, "getKernelSize", "setKernelSize", &Injection::kernelSize);
    defAccessors(injection, "getTextureThreshold", "setTextureThreshold", &Injection::textureThreshold);
    defAccessors(injection, "getConfidenceThreshold", "setConfidenceThreshold", &Injection::confidenceThreshold);
    defAccessors(injection, "getMorphologyIterations", "setMorphologyIterations", &Injection::morphologyIterations);
    defAccessors(injection, "isUseMorphology", "setUseMorphology", &Injection::useMorphology);
    injection.def_readwrite("useInjection", &Injection::useInjection)
        .def_readwrite("kernelSize", &Injection::kernelSize)
        .def_readwrite("textureThreshold", &Injection::textureThreshold)
        .def_readwrite("confidenceThreshold", &Injection::confidenceThreshold)
        .def_readwrite("morphologyIterations", &Injection::morphologyIterations)
        .def_readwrite("useMorphology", &Injection::useMorphology)
        .def("__repr__", [](const Injection& self) {
            return "<VppInjectionParameters useInjection=" + std::to_string(self.useInjection ? 1 : 0) + "...>";
        });

    config.def(py::init<>());
    defAccessors(config, "getBlending", "setBlending", &VppConfig::blending);
    defAccessors(config, "getDistanceGamma", "setDistanceGamma", &VppConfig::distanceGamma);
    defAccessors(config, "getMaxPatchSize", "setMaxPatchSize", &VppConfig::maxPatchSize, "value", "Returns the maximum patch size.",
                 "Sets the maximum patch size (0 to 255).");
    defAccessors(config, "getPatchColoringType", "setPatchColoringType", &VppConfig::patchColoringType, "type",
                 "Returns the current patch coloring type.", "Sets the patch coloring type.");
    defAccessors(config, "getUniformPatch", "setUniformPatch", &VppConfig::uniformPatch, "value",
                 "Returns true when uniform patching is enabled.", "Enables or disables uniform patching.");
    // The accessors copy the record; the property below reads it as a view.
    defAccessors(config, "getInjectionParameters", "setInjectionParameters", &VppConfig::injectionParameters, "params",
                 "Returns a copy of the current injection parameters.", "Sets the injection parameters (copied).");
    defAccessors(config, "getMaxNumThreads", "setMaxNumThreads", &VppConfig::maxNumThreads);
    defAccessors(config, "getMaxFPS", "setMaxFPS", &VppConfig::maxFPS);
    config.def("__repr__", &VppConfig::str)
        .def_readwrite("blending", &VppConfig::blending)
        .def_readwrite("distanceGamma", &VppConfig::distanceGamma)
        .def_readwrite("maxPatchSize", &VppConfig::maxPatchSize)
        .def_property(
            "patchColoringType", [](const VppConfig& self) { return self.patchColoringType; },
            [](VppConfig& self, Coloring value) { self.patchColoringType = value; })
        .def_readwrite("uniformPatch", &VppConfig::uniformPatch)
        .def_readwrite("injectionParameters", &VppConfig::injectionParameters)
        .def_readwrite("maxNumThreads", &VppConfig::maxNumThreads)
        .def_readwrite("maxFPS", &VppConfig::maxFPS);
}

}  // namespace vantrel
