"""The installed type stubs as a type checker reads them: a first program in the
README's form (camera, a host node subclass, an output queue, getCvFrame) and
what it reads next (a subnode, detections, masks, the default device, the
pipeline's JSON) passes mypy with the types it names, and the mistakes a user
makes in it fail.

mypy runs once, on the program and its wrong versions together, and reads the
module's API only from the installed `vantrel-stubs` package."""

import json
import os
import re
import shutil
import subprocess
import sys
import textwrap

import pytest

pytest.importorskip("mypy", reason="mypy has no build for this interpreter (scripts/setup.sh installs it into .venv)")

# `assert_type` makes mypy fail where a type it infers is not the one named,
# `typing.Any` included: a signature that says nothing fails here too.
PROGRAM = textwrap.dedent(
    """\
    from typing import Any, assert_type

    import numpy
    import vantrel


    class SquareFinder(vantrel.node.HostNode):
        def process(self, frame: vantrel.ImgFrame) -> vantrel.ImgFrame | None:
            image = frame.getCvFrame()
            assert_type(image, numpy.ndarray | None)
            if image is None:
                return None
            result = vantrel.ImgFrame()
            result.setCvFrame(image, vantrel.ImgFrame.Type.BGR888i)
            return result


    def read_detections(finder: SquareFinder, detections: vantrel.ImgDetections) -> None:
        sync = finder.createSubnode(vantrel.node.Sync)
        assert_type(sync, vantrel.node.Sync)
        for detection in detections.detections:
            print(detection.getCenterX())
        assert_type(detections.getCvSegmentationMask(), numpy.ndarray | None)
        assert_type(detections.transformation, vantrel.ImgTransformation | None)


    def main() -> None:
        with vantrel.Pipeline() as pipeline:
            assert_type(pipeline, vantrel.Pipeline)
            camera = pipeline.create(vantrel.node.Camera).build(vantrel.CameraBoardSocket.CAM_A)
            assert_type(camera, vantrel.node.Camera)
            frames = camera.requestOutput((640, 400), vantrel.ImgFrame.Type.BGR888i, fps=30.0)
            finder = pipeline.create(SquareFinder).link_args(frames)
            assert_type(finder, SquareFinder)
            assert_type(pipeline.getDefaultDevice(), vantrel.Device | None)
            assert_type(pipeline.serializeToJson(), dict[str, Any])
            results = finder.out.createOutputQueue(maxSize=8, blocking=True)
            pipeline.start()
            message = results.get(0.5)
            assert_type(message, vantrel.ADatatype | None)
            if isinstance(message, vantrel.ImgFrame):
                image = message.getCvFrame()
                if image is not None:
                    print(image.shape)
        with vantrel.Device() as device:
            assert_type(device, vantrel.Device)
    """
)

# Each mistake: the line of the program it changes, the wrong line, and the
# mypy error code that must name it.
MISTAKES = {
    "a str for a socket": (
        "build(vantrel.CameraBoardSocket.CAM_A)",
        'build("CAM_A")',
        "call-overload",
    ),
    "a wrong frame type": (
        "requestOutput((640, 400), vantrel.ImgFrame.Type.BGR888i, fps=30.0)",
        'requestOutput((640, 400), "BGR888i", fps=30.0)',
        "call-overload",
    ),
    "a method the node does not have": (
        "pipeline.create(SquareFinder).link_args(frames)",
        "pipeline.create(SquareFinder).link_inputs(frames)",
        "attr-defined",
    ),
    "a method a listed detection does not have": (
        "print(detection.getCenterX())",
        "print(detection.getCentreX())",
        "attr-defined",
    ),
}


def mistaken(name):
    right, wrong, _ = MISTAKES[name]
    assert PROGRAM.count(right) == 1
    return PROGRAM.replace(right, wrong)


@pytest.fixture(scope="module")
def mypy_errors(tmp_path_factory):
    """mypy's errors for each program file, by file name (one run for all):
    (line, error code, message), in the order of the lines."""
    folder = tmp_path_factory.mktemp("typed")
    files = {"program.py": PROGRAM}
    files.update({f"mistake_{i}.py": mistaken(name) for i, name in enumerate(MISTAKES)})
    for file_name, text in files.items():
        (folder / file_name).write_text(text)
    result = subprocess.run(
        [
            sys.executable,
            "-m",
            "mypy",
            "--no-error-summary",
            "--show-error-codes",
            "--hide-error-context",
            "--no-color-output",
            "--follow-imports=silent",
            f"--cache-dir={folder / '.mypy_cache'}",
            *sorted(files),
        ],
        cwd=folder,
        capture_output=True,
        text=True,
        timeout=240,
    )
    assert result.returncode in (0, 1), "mypy did not run:\n" + result.stdout + result.stderr
    errors = {file_name: [] for file_name in files}
    for line in result.stdout.splitlines():
        match = re.match(r"(?P<file>[\w.]+):(?P<line>\d+): error: .*\[(?P<code>[\w-]+)\]$", line)
        if match is not None:
            errors[match.group("file")].append((int(match.group("line")), match.group("code"), line))
    return errors


@pytest.mark.timeout(300)
def test_the_typed_program_passes(mypy_errors):
    assert mypy_errors["program.py"] == []


@pytest.mark.timeout(300)
@pytest.mark.parametrize("number, name", list(enumerate(MISTAKES)))
def test_a_mistake_is_caught(mypy_errors, number, name):
    """The first error is the mistake, on its line (what follows from it, such
    as an unknown result, may add more)."""
    right, _, expected = MISTAKES[name]
    line = PROGRAM[: PROGRAM.index(right)].count("\n") + 1
    errors = mypy_errors[f"mistake_{number}.py"]
    assert errors, f"{name}: mypy reported nothing"
    assert errors[0][:2] == (line, expected), f"{name}: mypy reported {errors}"


# The README's first program, with a host node, the nodes of its path and a path setter, as a strict user writes
# it: mypy --strict and pyright's strict mode find nothing in it, so nothing in the stubs it uses is untyped.
STRICT_PROGRAM = textwrap.dedent(
    """\
    import datetime
    import pathlib

    import vantrel


    class SquareFinder(vantrel.node.HostNode):
        def process(self, frame: vantrel.ImgFrame) -> vantrel.ImgFrame | None:
            image = frame.getCvFrame()
            if image is None:
                return None
            result = vantrel.ImgFrame()
            result.setCvFrame(image, vantrel.ImgFrame.Type.BGR888i)
            return result


    def main() -> None:
        with vantrel.Device() as device:
            with vantrel.Pipeline(device) as pipeline:
                camera = pipeline.create(vantrel.node.Camera).build(vantrel.CameraBoardSocket.CAM_A)
                frames = camera.requestOutput((640, 400), vantrel.ImgFrame.Type.BGR888i)
                finder = pipeline.create(SquareFinder).link_args(frames)
                sync = finder.createSubnode(vantrel.node.Sync)
                left = pipeline.create(vantrel.node.Camera).build(vantrel.CameraBoardSocket.CAM_B)
                right = pipeline.create(vantrel.node.Camera).build(vantrel.CameraBoardSocket.CAM_C)
                stereo = pipeline.create(vantrel.node.StereoDepth)
                stereo.build(left.requestOutput((640, 400)), right.requestOutput((640, 400)))
                encoder = pipeline.create(vantrel.node.VideoEncoder)
                encoder.build(camera.requestOutput((640, 400), vantrel.ImgFrame.Type.NV12))
                recorder = pipeline.create(vantrel.node.RecordVideo)
                recorder.setRecordVideoFile(pathlib.Path("clip.mp4"))
                encoder.out.link(recorder.input)
                results = finder.out.createOutputQueue()
                pipeline.start()
                message = results.get(datetime.timedelta(seconds=5))
                if isinstance(message, vantrel.ImgFrame):
                    image = message.getCvFrame()
                    print(message.getSequenceNum(), sync.getName(), None if image is None else image.shape)


    main()
    """
)


@pytest.mark.timeout(300)
def test_the_strict_program_passes_mypy_strict(tmp_path):
    (tmp_path / "strict_program.py").write_text(STRICT_PROGRAM)
    result = subprocess.run(
        [
            sys.executable,
            "-m",
            "mypy",
            "--strict",
            "--no-error-summary",
            "--show-error-codes",
            "--no-color-output",
            "--follow-imports=silent",
            f"--cache-dir={tmp_path / '.mypy_cache'}",
            "strict_program.py",
        ],
        cwd=tmp_path,
        capture_output=True,
        text=True,
        timeout=240,
    )
    assert result.returncode == 0, result.stdout + result.stderr


@pytest.mark.timeout(600)
def test_the_strict_program_passes_pyright_strict(tmp_path):
    pytest.importorskip("pyright", reason="pyright is installed into .venv only (scripts/setup.sh)")
    if shutil.which("node") is None:
        pytest.skip("pyright runs on Node.js, and this machine has none")
    (tmp_path / "strict_program.py").write_text(STRICT_PROGRAM)
    (tmp_path / "pyrightconfig.json").write_text(json.dumps({"typeCheckingMode": "strict", "pythonVersion": "3.13"}))
    result = subprocess.run(
        [sys.executable, "-m", "pyright", "--outputjson", "--pythonpath", sys.executable, "strict_program.py"],
        cwd=tmp_path,
        env=dict(os.environ, PYRIGHT_PYTHON_GLOBAL_NODE="1"),
        capture_output=True,
        text=True,
        timeout=540,
    )
    assert result.stdout.startswith("{"), result.stdout + result.stderr  # pyright ran and reported
    report = json.loads(result.stdout)
    errors = [d for d in report["generalDiagnostics"] if d["severity"] == "error"]
    assert errors == [], json.dumps(errors, indent=1)
