"""The libraries the core loads on first use (archives, HTTP, vision, inference) are loaded by the first operation that
needs them, and one that cannot be loaded fails that operation with an error naming its file. Installed, they are
looked for beside the core library only."""

import json
import os
import pathlib
import re
import subprocess
import textwrap

import pytest

# Runs one operation and prints its error (None when it returned) and which of the libraries are mapped then.
RUN_ONCE = """
import json, numpy, pathlib
import vantrel as v

def mapped():
    names = {{line.split()[-1].rsplit("/", 1)[-1] for line in open("/proc/self/maps") if ".so" in line}}
    return sorted({{name.split(".so")[0] for name in names if name.startswith({libraries!r})}})

folder = pathlib.Path({folder!r})
report = {{"after import": mapped()}}
try:
{operation}
    report["error"] = None
except Exception as error:
    report["error"] = str(error)
report["after"] = mapped()
print(json.dumps(report))
"""

# A detection parser on the host suppresses overlapping boxes of a message with one box, then fails on a message without
# tensors: the pipeline's wait reports the node's first error.
PARSE_ONE_BOX = """
pipeline = v.Pipeline(False)
parser = pipeline.create(v.node.DetectionParser)
parser.setNNFamily(v.DetectionNetworkType.MOBILENET)
inputs = parser.input.createInputQueue()
pipeline.start()
box = v.NNData()
box.addTensor("out", numpy.array([[[[0, 1, 0.9, 0.1, 0.1, 0.4, 0.5]]]], numpy.float32), v.TensorInfo.DataType.FP32)
inputs.send(box)
inputs.send(v.NNData())
pipeline.wait()
"""

# A network on an emulated device loads the inference library and its engine when it starts, and fails on bytes that
# hold no model.
RUN_NETWORK = """
import os
os.environ["VANTREL_EMULATED_DEVICES"] = "1"
pipeline = v.Pipeline()
network = pipeline.create(v.node.NeuralNetwork)
network.setOtherModelFormat(b"not a model")
network.input.createInputQueue()
pipeline.start()
pipeline.wait()
"""

# (library file, its name in errors, the operation, the error it gives when the library works, the libraries mapped,
# what the operation's error says before the library's)
OPERATIONS = [
    pytest.param(
        "libvantrel-archive.so",
        "archive library",
        "v.NNArchive(folder / 'model.tar')",
        "is corrupt or not a supported archive",
        ["libarchive", "libvantrel-archive"],
        "",
        id="archive",
    ),
    pytest.param(
        "libvantrel-http.so",
        "HTTP library",
        # Nothing listens on port 1: the request is made and refused.
        'v.modelzoo.setDownloadEndpoint("http://127.0.0.1:1/models"); '
        'v.getModelFromZoo(v.NNModelDescription("team/yolo:small", "ZQV4"), cacheDirectory=folder / "cache")',
        "Cannot query the model zoo at 'http://127.0.0.1:1/models'",
        ["libcurl", "libvantrel-http"],
        "",
        id="http",
    ),
    pytest.param(
        "libvantrel-vision.so",
        "vision library",
        PARSE_ONE_BOX,
        "Node 'DetectionParser' (id 0) failed: DetectionParser got NNData without tensors",
        [
            "libopencv_dnn",
            "libopencv_stitching",
            "libopencv_tracking",
            "libopencv_video",
            "libprotobuf",
            "libvantrel-vision",
        ],
        "Node 'DetectionParser' (id 0) failed: ",
        id="vision",
    ),
    pytest.param(
        "libvantrel-inference.so",
        "inference library",
        RUN_NETWORK,
        "Cannot load model 'model.onnx' for host inference: Cannot read the ONNX model: ",
        # Reading bytes that hold no model asks each of the engine's model readers; its TBB is not listed, since
        # the core's OpenCV maps a TBB of that name at import.
        [
            "libopenvino",
            "libopenvino_c",
            "libopenvino_gguf_frontend",
            "libopenvino_ir_frontend",
            "libopenvino_jax_frontend",
            "libopenvino_onnx_frontend",
            "libopenvino_paddle_frontend",
            "libopenvino_pytorch_frontend",
            "libopenvino_tensorflow_frontend",
            "libopenvino_tensorflow_lite_frontend",
            "libvantrel-inference",
        ],
        "Node 'NeuralNetwork' (id 0) failed: ",
        id="inference",
    ),
]


def run_once(python_run, tmp_path, operation, libraries, pythonpath=None):
    (tmp_path / "model.tar").write_bytes(b"not an archive")
    code = RUN_ONCE.format(
        libraries=tuple(libraries), operation=textwrap.indent(operation.strip(), "    "), folder=str(tmp_path)
    )
    result = python_run(code, env={"PYTHONPATH": str(pythonpath)} if pythonpath else None, timeout=60)
    assert result.returncode == 0, result.stderr
    return json.loads(result.stdout)


@pytest.mark.timeout(90)
@pytest.mark.parametrize(("file", "what", "operation", "error", "libraries", "reported"), OPERATIONS)
def test_library_is_loaded_by_the_first_operation_needing_it(
    python_run, tmp_path, file, what, operation, error, libraries, reported
):
    report = run_once(python_run, tmp_path, operation, libraries)
    assert report["after import"] == []
    assert error in report["error"]
    assert report["after"] == libraries


@pytest.mark.timeout(90)
@pytest.mark.parametrize(("file", "what", "operation", "error", "libraries", "reported"), OPERATIONS)
def test_missing_library_is_named_by_the_operation(
    python_run, tmp_path, module_without, file, what, operation, error, libraries, reported
):
    missing = module_without(file)
    report = run_once(python_run, tmp_path, operation, libraries, pythonpath=tmp_path)
    assert report["error"].startswith(f"{reported}Cannot load the {what} {missing}: "), report
    assert report["after"] == []


def search_paths(file):
    """The run path entries (RUNPATH or RPATH) of an ELF file, as readelf shows them."""
    shown = subprocess.run(["readelf", "-d", str(file)], capture_output=True, text=True, timeout=30, check=True)
    found = re.findall(r"\((?:RUNPATH|RPATH)\)\s+Library r(?:un)?path: \[(.*)\]", shown.stdout)
    return [entry for paths in found for entry in paths.split(":")]


def test_installed_files_look_for_libraries_beside_themselves_only():
    import vantrel

    module = pathlib.Path(vantrel.__file__)
    files = [module, *sorted((module.parent / "quillan.dylibs").iterdir())]
    expected = {file.name: ["$ORIGIN/quillan.dylibs"] if file == module else ["$ORIGIN"] for file in files}
    searched = {file.name: search_paths(file) for file in files}
    assert searched["libvantrel-archive.so"] == ["$ORIGIN"]
    # A file that needs none but the system's libraries may have no run path at all.
    assert {name: paths or expected[name] for name, paths in searched.items()} == expected


# The core found through a relative LD_LIBRARY_PATH entry, then the process changes its directory: the archive
# library still comes from beside the core.
AFTER_CHDIR = """
import os, pathlib
os.chdir({packages!r})
import vantrel as v
os.chdir({away!r})
try:
    v.NNArchive({archive!r})
except Exception as error:
    print(error)
print([line.split()[-1] for line in open("/proc/self/maps") if "libvantrel-archive" in line][:1])
"""


@pytest.mark.timeout(90)
def test_libraries_beside_the_core_are_found_after_a_change_of_directory(python_run, tmp_path):
    import vantrel

    packages = pathlib.Path(vantrel.__file__).parent
    archive = tmp_path / "model.tar"
    archive.write_bytes(b"not an archive")
    away = tmp_path / "elsewhere"
    away.mkdir()
    code = AFTER_CHDIR.format(packages=str(packages), away=str(away), archive=str(archive))
    result = python_run(code, env={"LD_LIBRARY_PATH": "quillan.dylibs"}, timeout=60)
    assert result.returncode == 0, result.stderr
    error, mapped = result.stdout.splitlines()
    assert "is corrupt or not a supported archive" in error
    assert mapped == repr([str((packages / "quillan.dylibs" / "libvantrel-archive.so").resolve())])


def cut_short(path, original):
    path.write_bytes(original[: len(original) // 2])


def fifo(path, original):
    os.mkfifo(path)


# A library cut short would be mapped past its end (SIGBUS at its first use), and a FIFO in its place would hold the
# loader (and every other dlopen of the process) for good: both are refused before the loader sees them.
@pytest.mark.timeout(90)
@pytest.mark.parametrize("damage", [cut_short, fifo], ids=["cut short", "fifo"])
@pytest.mark.parametrize(("file", "what", "operation", "error", "libraries", "reported"), OPERATIONS)
def test_damaged_library_fails_the_operation(
    python_run, tmp_path, module_without, damage, file, what, operation, error, libraries, reported
):
    import vantrel

    original = (pathlib.Path(vantrel.__file__).parent / "quillan.dylibs" / file).read_bytes()
    damaged = module_without(file)
    damage(damaged, original)
    report = run_once(python_run, tmp_path, operation, libraries, pythonpath=tmp_path)
    assert report["error"].startswith(f"{reported}Cannot load the {what} {damaged}: "), report
    assert report["after"] == []
