"""The tree check: names shared by batched units, and the house rules over the tree."""

import importlib.util
import pathlib
import subprocess
import sys
import textwrap

import pytest

CHECK = pathlib.Path(__file__).resolve().parents[2] / "cmake" / "check_tree.py"

HEADER = "#include <pybind11/pybind11.h>\nnamespace py = pybind11;\n"


def unit(body):
    return HEADER + textwrap.dedent(body)


GATE_DOC_IN_UNIT_NAMESPACE = unit("""
    namespace vantrel::gate_unit {
    constexpr const char* DOC = "Gate";
    }  // namespace vantrel::gate_unit
    void vantrel::GateBindings::bind(py::module_& m, BindingCallstack* c) {
        using namespace gate_unit;
        m.doc() = DOC;
    }
""")


@pytest.mark.parametrize(
    ("other", "clash"),
    [
        # Units' own namespaces never meet, and identical aliases may repeat.
        (
            unit("""
            namespace vantrel {
            namespace sync_unit {
            struct Checked { long value; };
            constexpr const char* DOC = "Sync";
            }  // namespace sync_unit
            void SyncBindings::bind(py::module_& m, BindingCallstack* c) {}
            }  // namespace vantrel
        """),
            None,
        ),
        # An anonymous namespace inside vantrel is vantrel itself once batched: it hides the unit's DOC.
        (
            unit("""
            namespace vantrel {
            namespace {
            const char* const DOC = "Demux";
            }  // namespace
            }  // namespace vantrel
        """),
            "'DOC'",
        ),
        # At global scope too: code in vantrel would find the other unit's name first.
        (
            unit("""
            namespace {
            template <class T>
            int DOC(T value) { return 0; }
            }  // namespace
        """),
            "'DOC'",
        ),
        (
            unit("""
            #define DOC_TEXT "leaks"
            namespace vantrel::demux_unit { const char* const TEXT = DOC_TEXT; }
        """),
            "macro DOC_TEXT",
        ),
        (
            unit("""
            #define DOC_TEXT "stays"
            #undef DOC_TEXT
        """),
            None,
        ),
        (
            unit("""
            namespace vantrel {
            using namespace vnt;
            }
        """),
            "using namespace vnt",
        ),
        (
            unit("""
            namespace vantrel {
            namespace py = pybind11;
            void DemuxBindings::bind(py::module_& m, BindingCallstack* c) {
                using namespace vnt;
                const char* DOC = "a local name is no one else's";
            }
            }
        """),
            None,
        ),
    ],
    ids=["unit-namespaces", "anonymous", "global", "macro", "macro-undefined", "using-directive", "function-scope"],
)
def test_binding_units_sharing_a_name_fail_the_build(tmp_path, other, clash):
    (tmp_path / "GateBindings.cpp").write_text(GATE_DOC_IN_UNIT_NAMESPACE)
    (tmp_path / "OtherBindings.cpp").write_text(other)
    stamp = tmp_path / "checked"
    result = subprocess.run(
        [sys.executable, str(CHECK), "--stamp", str(stamp), *sorted(map(str, tmp_path.glob("*.cpp")))],
        capture_output=True,
        text=True,
        timeout=60,
    )
    if clash is None:
        assert result.returncode == 0, result.stderr
        assert stamp.exists()
    else:
        assert result.returncode == 1
        assert clash in result.stderr
        assert "OtherBindings.cpp" in result.stderr
        assert not stamp.exists()


SOCKET_HEADER = "namespace vnt {\nstd::string toString(CameraBoardSocket socket);\n}\n"


@pytest.mark.parametrize(
    ("first", "second", "clash"),
    [
        # Helpers of two sources in one anonymous namespace are one namespace once batched.
        (
            "namespace vnt {\nnamespace {\nbool readBool(const json& v) { return true; }\n}\n}\n",
            "namespace vnt {\nnamespace {\nvoid readBool(const Json& o, bool& out) {}\n}\n}\n",
            "'readBool'",
        ),
        # A function with external linkage that no header declares is a helper too.
        (
            "namespace vnt {\nbool inverseOf(const M& a, const M& b) { return true; }\n}\n",
            "namespace vnt::stitching {\nM inverseOf(const M& m) { return m; }\n}\n",
            "'inverseOf'",
        ),
        # Overloads a header declares are one public function, defined where their types are.
        (
            "namespace vnt {\nstd::string toString(CameraBoardSocket socket) { return {}; }\n}\n",
            "namespace vnt {\nstd::string toString(UsbGeneration generation) { return {}; }\n}\n",
            None,
        ),
        (
            "namespace vnt {\nnamespace a_detail {\nint f() { return 1; }\n}\nusing namespace a_detail;\n}\n",
            "namespace vnt {\nint g() { return 2; }\n}\n",
            "'using namespace a_detail'",
        ),
        # A C block does not hide what follows it.
        (
            'extern "C" {\n#include <libavcodec/avcodec.h>\n}\nnamespace vnt {\nusing namespace video_file;\n}\n',
            "namespace vnt {\nint g() { return 2; }\n}\n",
            "'using namespace video_file'",
        ),
        # Nor does an assignment operator.
        (
            "namespace vnt {\nQ& Q::operator=(const Q& other) { return *this; }\nusing namespace q_detail;\n}\n",
            "namespace vnt {\nint g() { return 2; }\n}\n",
            "'using namespace q_detail'",
        ),
        # A destructor defined out of its class names no one's helper.
        (
            "namespace vnt {\nQueueActivity::Report::~Report() {}\n}\n",
            "namespace vnt {\nnamespace {\nusing Report = CrashDump::CrashReport;\n}\n}\n",
            None,
        ),
    ],
    ids=[
        "anonymous",
        "undeclared-function",
        "declared-overloads",
        "using-directive",
        "extern-c",
        "operator",
        "destructor",
    ],
)
def test_core_sources_sharing_a_name_fail_the_build(tmp_path, first, second, clash):
    for path, text in [
        ("core/include/vantrel/core/common/CameraBoardSocket.hpp", SOCKET_HEADER),
        ("core/src/core/common/First.cpp", first),
        ("core/src/device/Second.cpp", second),
    ]:
        (tmp_path / path).parent.mkdir(parents=True, exist_ok=True)
        (tmp_path / path).write_text(text)
    result = subprocess.run(
        [sys.executable, str(CHECK), "--root", str(tmp_path)], capture_output=True, text=True, timeout=60
    )
    if clash is None:
        assert result.returncode == 0, result.stderr
    else:
        assert result.returncode == 1
        assert "Sources of the core library compile in batches" in result.stderr
        assert clash in result.stderr, result.stderr


def load_check():
    spec = importlib.util.spec_from_file_location("check_tree", CHECK)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


@pytest.mark.parametrize(
    ("path", "text", "refusal"),
    [
        # Areas: core < messages < device < pipeline < nodes < services.
        ("core/include/vantrel/messages/Frame.hpp", '#include "vantrel/core/common/Point2f.hpp"\n', None),
        ("core/include/vantrel/device/Device.hpp", '#include "vantrel/messages/Buffer.hpp"\n', None),
        (
            "core/include/vantrel/messages/Frame.hpp",
            '#include "vantrel/nodes/media/Sync.hpp"\n',
            "area nodes is above messages",
        ),
        (
            "core/include/vantrel/device/Device.hpp",
            '#include "vantrel/pipeline/Node.hpp"\n',
            "area pipeline is above device",
        ),
        ("core/src/core/common/Point.cpp", '#include "vantrel/messages/Buffer.hpp"\n', "area messages is above core"),
        (
            "core/tests/messages/QueueTest.cpp",
            '#include "vantrel/device/Device.hpp"\n',
            "area device is above messages",
        ),
        # A private header of the core library, named by its path under core/src.
        ("core/src/messages/Queue.cpp", '#include "pipeline/Private.hpp"\n', "area pipeline is above messages"),
        ("core/src/services/Events.cpp", '#include "pipeline/Private.hpp"\n', None),
        ("bindings/python/messages/GateBindings.cpp", '#include "vantrel/services/Events.hpp"\n', None),
        # The bindings' floors: core < external < the areas.
        (
            "bindings/python/core/ModuleEntry.cpp",
            '#include "external/pybind11_opencv_numpy/ndarray_converter.h"\n',
            "bindings/python/external stands above core",
        ),
        (
            "bindings/python/core/FieldAccess.hpp",
            '#include "messages/MessageBindingHelpers.hpp"\n',
            "bindings/python/messages stands above core",
        ),
        (
            "bindings/python/external/pybind11_opencv_numpy/ndarray_converter.cpp",
            '#include "core/InterpreterLock.hpp"\n#include "external/pybind11_opencv_numpy/ndarray_converter.h"\n',
            None,
        ),
        (
            "bindings/python/external/pybind11_opencv_numpy/ndarray_converter.cpp",
            '#include "pipeline/NodeBindingHelpers.hpp"\n',
            "bindings/python/pipeline stands above external",
        ),
        (
            "bindings/python/messages/nn/NNDataBindings.cpp",
            '#include "external/pybind11_opencv_numpy/ndarray_converter.h"\n',
            None,
        ),
        # Enumeration members are a table.
        (
            "bindings/python/messages/GateBindings.cpp",
            'void f(E& e) { e.value("A", 1); }\n',
            "enumeration member chained",
        ),
        ("bindings/python/messages/GateBindings.cpp", "int f(std::optional<int> o) { return o.value(); }\n", None),
        ("bindings/python/core/EnumHelpers.hpp", 'void f(E& e) { e.value("A", 1); }\n', None),
        (
            "bindings/python/messages/GateBindings.cpp",
            "void f(E& e, const char* n) { e.value(n, E::A); }\n",
            "enumeration member chained",
        ),
        (
            "bindings/python/messages/GateBindings.cpp",
            'void f(py::handle s) { py::enum_<E> e(s, "E"); }\n',
            "enumeration made by hand",
        ),
        (
            "bindings/python/messages/GateBindings.cpp",
            'auto f(py::handle s) { return py::enum_<E>(s, "E"); }\n',
            "enumeration made by hand",
        ),
        (
            "bindings/python/messages/GateBindings.cpp",
            "struct T { py::enum_<E> kind; };\nvoid f(py::enum_<E>& e);\n",
            None,
        ),
        # Fields are a table.
        (
            "bindings/python/messages/GateBindings.cpp",
            'void f(C& c) { c.def_readwrite("a", &T::a); }\n',
            "def_readwrite",
        ),
        ("bindings/python/messages/GateBindings.cpp", "// no def_readwrite here, only in a comment\n", None),
        ("bindings/python/messages/GateBindings.cpp", 'void f(C& c) { c.def_readonly("a", &T::a); }\n', "def_readonly"),
        # Value records are guarded by their class (RecordClass), not by hand.
        (
            "bindings/python/messages/nn/DetectionBindings.cpp",
            'void f(C& c) { c.def("getX", guardedMethod(&T::getX)); }\n',
            "guarded by hand",
        ),
        (
            "bindings/python/nodes/nn/ArchiveBindings.cpp",
            "void f(T& self) { py::scoped_critical_section s(py::cast(&self)); }\n",
            "guarded by hand",
        ),
        (
            "bindings/python/device/CalibBindings.cpp",
            "void f(const T& self) { g(boundObject(self)); }\n",
            "guarded by hand",
        ),
        ("bindings/python/core/GuardedClass.hpp", "pybind11::scoped_critical_section section;\n", None),
        ("bindings/python/messages/nn/DetectionBindings.cpp", 'RecordClass<D> d(m, "D");\n', None),
        # A unit over 300 lines is split into families, and a family over 300 lines into families again.
        ("bindings/python/messages/image/FrameBindings.cpp", "// line\n" * 300, None),
        ("bindings/python/messages/image/FrameBindings.cpp", "// line\n" * 301, "301 lines, over 300"),
        ("bindings/python/messages/image/frameunit/FrameMembers.cpp", "// line\n" * 300, None),
        (
            "bindings/python/messages/image/frameunit/FrameMembers.cpp",
            "// line\n" * 301,
            "301 lines, over 300; split the family",
        ),
        ("bindings/python/messages/image/frameunit/FrameUnitTypes.hpp", "// line\n" * 301, None),
        ("bindings/python/messages/image/FrameHelpers.hpp", "// line\n" * 301, None),
        # The lock guard is named by its header only.
        (
            "bindings/python/device/Search.hpp",
            "using G = pybind11::call_guard<ReleasedInterpreterLock>;\n",
            "ReleasedInterpreterLock named outside",
        ),
        ("bindings/python/core/InterpreterLock.hpp", "class ReleasedInterpreterLock {};\n", None),
        # The lock is released by the one spelling.
        (
            "bindings/python/messages/GateBindings.cpp",
            "void f() { py::gil_scoped_release released; }\n",
            "released by hand",
        ),
        (
            "bindings/python/messages/GateBindings.cpp",
            "void f() { auto* s = PyEval_SaveThread(); PyEval_RestoreThread(s); }\n",
            "released by hand",
        ),
        ("bindings/python/pipeline/HostNodeBindings.cpp", "void f() { saved = PyEval_SaveThread(); }\n", None),
        (
            "bindings/python/messages/GateBindings.cpp",
            'py::class_<G> g(m, "G", py::release_gil_before_calling_cpp_dtor());\n',
            "released around a destructor",
        ),
        # Parameter sections are built by parameterDoc.
        (
            "bindings/python/messages/GateBindings.cpp",
            'const char* DOC = "Opens.\\n\\nParameter ``open``:\\n    Open";\n',
            "parameter section written by hand",
        ),
        (
            "bindings/python/messages/GateBindings.cpp",
            'const char* DOC = parameterDoc("Opens.", {{"open", "Open"}});\n',
            None,
        ),
        # A unit's namespace is named after its file.
        ("bindings/python/messages/ImgFrameBindings.cpp", "namespace vantrel::imgframe_unit {}\n", None),
        (
            "bindings/python/messages/ImgFrameBindings.cpp",
            "namespace vantrel::img_frame_unit {}\n",
            "unit namespace img_frame_unit",
        ),
        ("bindings/python/device/deviceunit/QueryMembers.cpp", "namespace vantrel::device_unit {}\n", None),
        # A message held in a record is replaced under the locks of both messages.
        (
            "bindings/python/nodes/media/GateBindings.cpp",
            "void f(P& self, const C* c) { self.initialConfig = *c; }\n",
            "copied in by hand",
        ),
        (
            "bindings/python/pipeline/NodeBindingHelpers.hpp",
            "void f(P& self, const M* m) { self.*member = *m; }\n",
            "copied in by hand",
        ),
        (
            "bindings/python/nodes/media/GateBindings.cpp",
            "void f(G& g, std::shared_ptr<C> c) { g.initialConfig = std::move(c); }\n",
            None,
        ),
        (
            "bindings/python/nodes/media/GateBindings.cpp",
            "void f(P& self, const C* c) { vantrel::assignMessage(self.initialConfig, *c); }\n",
            None,
        ),
        # A private helper namespace is snake_case.
        (
            "core/src/nodes/media/Record.cpp",
            "namespace vnt::node::recordnodes {}\n",
            "namespace recordnodes runs words together; a private helper namespace is snake_case: record_nodes",
        ),
        ("core/src/nodes/media/Record.cpp", "namespace vnt::node::record_nodes {}\n", None),
        (
            "core/tests/nodes/sensors/SensorModelsTest.cpp",
            "namespace vnt::sensormodels_test {}\nnamespace sensormodel {}\n",
            "namespace sensormodel runs words together",
        ),
        ("core/src/nodes/depth/StereoDepth.cpp", "namespace vnt::stereo {}\nnamespace vnt::vpp {}\n", None),
        # pybind11's internals are named in one header.
        (
            "bindings/python/core/FieldBindings.hpp",
            "bool f() { return py::detail::get_type_info(typeid(T)) != nullptr; }\n",
            "pybind11's internals named outside",
        ),
        (
            "bindings/python/pipeline/HostNodeBindings.cpp",
            "void f(pybind11::detail::value_and_holder& v_h);\n",
            "pybind11's internals named outside",
        ),
        (
            "bindings/python/core/GuardedClass.hpp",
            "void f() {\n    namespace detail = pybind11::detail;\n}\n",
            "pybind11's internals named outside",
        ),
        (
            "bindings/python/external/pybind11_opencv_numpy/ndarray_converter.h",
            "namespace pybind11::detail {\ntemplate <>\nstruct type_caster<cv::Mat> {};\n}\n",
            None,
        ),
        ("bindings/python/core/PybindInternals.hpp", "using TypeInfo = pybind11::detail::type_info;\n", None),
        # FFmpeg, libarchive, libcurl and OpenCV's dnn, video, tracking and stitching modules are named only in the
        # libraries the core loads on first use.
        (
            "core/src/nodes/media/VideoFile.cpp",
            'extern "C" {\n#include <libavcodec/avcodec.h>\n}\n',
            "FFmpeg named outside",
        ),
        ("core/src/nodes/media/ffmpeg/FfmpegVideo.cpp", 'extern "C" {\n#include <libavcodec/avcodec.h>\n}\n', None),
        ("core/src/nodes/nn/NNArchiveEntry.cpp", "#include <archive.h>\n", "libarchive named outside"),
        ("core/src/nodes/nn/archive/LibArchiveReader.cpp", "#include <archive_entry.h>\n", None),
        ("core/src/services/EventsManager.cpp", "#include <curl/curl.h>\n", "libcurl named outside"),
        ("core/src/core/http/CurlTransfer.cpp", "#include <curl/curl.h>\n", None),
        ("core/src/nodes/nn/DetectionDecoding.cpp", "#include <opencv2/dnn.hpp>\n", "OpenCV's dnn, video, tracking"),
        ("core/include/vantrel/nodes/Tracker.hpp", "#include <opencv2/video/tracking.hpp>\n", "stitching module named"),
        ("core/src/nodes/processing/Stitching.cpp", "#include <opencv2/stitching/warpers.hpp>\n", "named outside"),
        (
            "core/src/nodes/vision/OpenCvVision.cpp",
            "#include <opencv2/dnn.hpp>\n#include <opencv2/tracking.hpp>\n",
            None,
        ),
        # Another module whose name starts alike is not one of them.
        ("core/src/nodes/media/Replay.cpp", "#include <opencv2/videoio.hpp>\n", None),
        # JSON is parsed by the depth-limited parser only.
        ("core/src/device/Boot.cpp", "auto j = nlohmann::json::parse(text);\n", "JSON parse outside"),
        ("bindings/python/core/Json.cpp", "auto j = json::parse(text, nullptr, false);\n", "JSON parse outside"),
        ("core/src/core/JsonDepth.cpp", "auto j = nlohmann::json::parse(text);\n", None),
        # A line has 200 characters at most, but a Markdown table row.
        ("bindings/python/messages/GateBindings.cpp", "// " + "x" * 197 + "\n", None),
        ("bindings/python/messages/GateBindings.cpp", "// " + "x" * 198 + "\n", "201 characters, over 200"),
        ("tests/messages/test_queue.py", "# " + "x" * 250 + "\n", "252 characters, over 200"),
        ("benchmarks/README.md", "A sentence " * 20 + "\n", "over 200"),
        ("benchmarks/README.md", "| a | " + "b" * 300 + " |\n", None),
        ("tests/api/reference/vantrel/__init__.pyi", "x = " + "1" * 300 + "\n", None),
        # Words about how the project was written (split here so that this file does not say them itself).
        ("core/src/pipeline/Node.cpp", "// declared in the order of the node's " + "Part\n", "how the project was"),
        ("tests/messages/test_queue.py", "x = 1  # kept as " + "specified\n", "how the project was written"),
        ("bindings/python/messages/Queue.cpp", "// sends with the lock released as " + "before.\n", "how the project"),
        ("benchmarks/README.md", "See the speci" + "fication.\n", "how the project was written"),
        ("bindings/python/device/Docs.cpp", '"Connects to device specified by devInfo."\n', None),
        ("core/include/vantrel/nodes/nn/ModelZoo.hpp", "/// The parts of a model slug\n", None),
    ],
)
def test_house_rules_over_the_tree(tmp_path, path, text, refusal):
    target = tmp_path / path
    target.parent.mkdir(parents=True)
    target.write_text(text)
    (tmp_path / "core" / "src" / "pipeline").mkdir(parents=True, exist_ok=True)
    (tmp_path / "core" / "src" / "pipeline" / "Private.hpp").write_text("#pragma once\n")
    problems = load_check().tree_rules(tmp_path)
    if refusal is None:
        assert problems == []
    else:
        assert len(problems) == 1 and problems[0].startswith(path) and refusal in problems[0], problems


@pytest.mark.parametrize(
    ("files", "refusal"),
    [
        # Two node areas including each other is a pair MUTUAL_NODE_AREAS names, or refused.
        (
            {
                "core/src/nodes/media/Replay.cpp": '#include "vantrel/nodes/processing/Display.hpp"\n',
                "core/include/vantrel/nodes/processing/Display.hpp": '#include "vantrel/nodes/media/Gate.hpp"\n',
            },
            'core/src/nodes/media/Replay.cpp:1: includes "vantrel/nodes/processing/Display.hpp", and nodes/processing '
            "includes nodes/media (core/include/vantrel/nodes/processing/Display.hpp:1)",
        ),
        # A core test counts, and so does a private header named by its path under core/src.
        (
            {
                "core/tests/nodes/processing/DisplayTest.cpp": '#include "vantrel/nodes/media/Replay.hpp"\n',
                "core/src/nodes/media/Record.cpp": '#include "nodes/processing/window/WindowProtocol.hpp"\n',
                "core/src/nodes/processing/window/WindowProtocol.hpp": "#pragma once\n",
            },
            "core/src/nodes/media/Record.cpp:1: includes",
        ),
        ({"core/src/nodes/media/Replay.cpp": '#include "vantrel/nodes/processing/Display.hpp"\n'}, None),
        (
            {
                "core/src/nodes/depth/StereoDepth.cpp": '#include "vantrel/nodes/camera/Camera.hpp"\n',
                "core/src/nodes/camera/SensorEmulation.cpp": '#include "vantrel/nodes/depth/StereoDepth.hpp"\n',
            },
            None,
        ),
    ],
    ids=["both-ways", "test-and-private-header", "one-way", "named-pair"],
)
def test_node_areas_include_each_other_only_as_named(tmp_path, files, refusal):
    for path, text in files.items():
        (tmp_path / path).parent.mkdir(parents=True, exist_ok=True)
        (tmp_path / path).write_text(text)
    problems = load_check().tree_rules(tmp_path)
    if refusal is None:
        assert problems == []
    else:
        assert len(problems) == 1 and problems[0].startswith(refusal), problems


def test_a_pool_of_readers_reports_as_one_reader_does(tmp_path):
    for n in range(24):
        unit = tmp_path / "bindings" / "python" / "messages" / f"Unit{n:02}Bindings.cpp"
        unit.parent.mkdir(parents=True, exist_ok=True)
        unit.write_text(
            f'namespace vantrel {{\nconst char* DOC = "{n}";\n}}\nvoid f(C& c) {{ c.def_readwrite("a", &T::a); }}\n'
        )
    runs = [
        subprocess.run(
            [sys.executable, str(CHECK), "--root", str(tmp_path), "--jobs", jobs],
            capture_output=True,
            text=True,
            timeout=60,
        )
        for jobs in ("1", "3")
    ]
    assert [run.returncode for run in runs] == [1, 1]
    assert runs[0].stderr == runs[1].stderr
    assert runs[0].stderr.count("def_readwrite in a unit") == 24
    assert runs[0].stderr.count("Bindings.cpp:2: vantrel::DOC") == 24


def test_the_tree_keeps_the_house_rules():
    root = CHECK.parents[1]
    result = subprocess.run(
        [sys.executable, str(CHECK), "--root", str(root)], capture_output=True, text=True, timeout=100
    )
    assert result.returncode == 0, result.stderr
