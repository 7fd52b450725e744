import copy
import json
import os
import pathlib
import pickle
import tarfile
import threading

import numpy as np
import pytest
import vantrel as vt

Compression = vt.NNArchiveEntry.Compression
v1 = vt.nn_archive.v1

MODES = [("w", Compression.TAR), ("w:gz", Compression.TAR_GZ), ("w:xz", Compression.TAR_XZ)]


def reader_callables(data, log=None, chunk=100):
    """The five reader functions over bytes, as a caller would write them."""
    state = {"pos": 0}

    def open_():
        return 0

    def read():
        if log is not None:
            log.append(threading.get_ident())
        block = data[state["pos"] : state["pos"] + chunk]
        state["pos"] += len(block)
        return block

    def seek(offset, whence):
        base = {
            vt.NNArchiveEntry.Seek.SET: 0,
            vt.NNArchiveEntry.Seek.CUR: state["pos"],
            vt.NNArchiveEntry.Seek.END: len(data),
        }[whence]
        state["pos"] = base + offset
        return state["pos"]

    def skip(count):
        count = min(count, len(data) - state["pos"])
        state["pos"] += count
        return count

    def close():
        return 0

    return open_, read, seek, skip, close


@pytest.mark.parametrize("mode,compression", MODES)
@pytest.mark.parametrize("given", ["auto", "explicit"])
@pytest.mark.parametrize("form", [pathlib.Path, str, os.fsencode])
def test_archive_opens_in_every_compression_and_form(make_archive, tmp_path, mode, compression, given, form):
    data = make_archive(model=b"\x00onnx-bytes", mode=mode)
    (tmp_path / "model.tar.any").write_bytes(data)
    source = form(tmp_path / "model.tar.any")
    archive = vt.NNArchive(source) if given == "auto" else vt.NNArchive(source, compression)
    assert archive.getModelType() == vt.ModelType.OTHER
    assert archive.getOtherModelFormat() == b"\x00onnx-bytes"
    assert archive.getBlob() is None and archive.getSuperBlob() is None
    assert archive.getInputSize() == (6, 4)
    assert (archive.getInputWidth(), archive.getInputHeight()) == (6, 4)
    assert archive.getInputResizeMode() is None
    assert archive.getHeadConfig().metadata.classes == ["cat", "dog"]
    config = archive.getConfig()
    assert isinstance(config, v1.Config) and config.configVersion == "1.0"
    assert config.model.inputs[0].preprocessing.reverseChannels is False


@pytest.mark.parametrize("mode,compression", MODES)
@pytest.mark.parametrize("form", ["path", "bytes", "list", "reader"])
def test_versioned_config_from_every_form(make_archive, tmp_path, mode, compression, form):
    data = make_archive(mode=mode)
    if form == "path":
        (tmp_path / "a.tar").write_bytes(data)
        versioned = vt.NNArchiveVersionedConfig(tmp_path / "a.tar", compression)
    elif form == "bytes":
        versioned = vt.NNArchiveVersionedConfig(data, compression)
    elif form == "list":
        versioned = vt.NNArchiveVersionedConfig(list(data))
    else:
        log = []
        versioned = vt.NNArchiveVersionedConfig(*reader_callables(data, log), compression)
        assert log and set(log) == {threading.get_ident()}
    assert versioned.getVersion() == vt.NNArchiveConfigVersion.V1
    assert versioned.getConfigV1().model.metadata.name == "tiny"


def test_bytes_always_reach_the_in_memory_form(archive_config, tmp_path, monkeypatch):
    # A configuration given as bytes with RAW_FS is data, never a file name, even where such a file exists.
    text = json.dumps(archive_config()).encode()
    monkeypatch.chdir(tmp_path)
    assert vt.NNArchiveVersionedConfig(text, Compression.RAW_FS).getConfig().model.metadata.path == "model.onnx"


def test_archive_bytes_are_a_file_name(make_archive, tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    (tmp_path / "model.tar").write_bytes(make_archive())
    assert vt.NNArchive(b"model.tar").getConfig().model.metadata.name == "tiny"
    with pytest.raises(RuntimeError, match="no such file"):
        vt.NNArchive(b"other.tar")
    with pytest.raises(TypeError):
        vt.NNArchive(b"model\x00.tar")


@pytest.fixture(params=["folder", "fifo", "device"])
def no_regular_file(request, tmp_path):
    """A path that exists but names no regular file, and what it names."""
    if request.param == "folder":
        return tmp_path, "a folder"
    if request.param == "fifo":
        os.mkfifo(tmp_path / "model.tar")
        return tmp_path / "model.tar", "a FIFO"
    return pathlib.Path("/dev/zero"), "a device"


@pytest.mark.timeout(30)
@pytest.mark.parametrize("compression", [Compression.AUTO, Compression.TAR])
def test_paths_naming_no_regular_file_say_what_they_name(no_regular_file, compression):
    path, kind = no_regular_file
    with pytest.raises(RuntimeError) as e:
        vt.NNArchive(path, compression)
    assert str(e.value) == f"Cannot open model archive '{path}': {kind}, not a regular file"


def test_reader_exceptions_pass_through_unchanged(make_archive):
    data = make_archive()
    opened, _, seek, skip, close = reader_callables(data)

    class Boom(ValueError):
        pass

    error = Boom("reader broke")

    def read():
        raise error

    with pytest.raises(Boom) as caught:
        vt.NNArchiveVersionedConfig(opened, read, seek, skip, close, Compression.AUTO)
    assert caught.value is error

    with pytest.raises(RuntimeError, match="Unable to cast Python instance of type "):
        vt.NNArchiveVersionedConfig(opened, lambda: "text", seek, skip, close, Compression.AUTO)
    with pytest.raises(RuntimeError, match="bad_function_call|bad function call"):
        vt.NNArchiveVersionedConfig(opened, None, seek, skip, close, Compression.AUTO)
    with pytest.raises(TypeError):
        vt.NNArchiveVersionedConfig(opened, read, seek, skip, close)


def test_reader_may_leave_out_seek_and_skip(make_archive):
    opened, read, _, _, close = reader_callables(make_archive(mode="w:gz"))
    assert (
        vt.NNArchiveVersionedConfig(opened, read, None, None, close, Compression.TAR_GZ).getVersion()
        == vt.NNArchiveConfigVersion.V1
    )


def symlink_member(name, target):
    info = tarfile.TarInfo(name)
    info.type = tarfile.SYMTYPE
    info.linkname = target
    return info


@pytest.mark.parametrize(
    "build,message",
    [
        pytest.param(lambda make: make(model_path="../escape.onnx"), "not a plain relative path", id="parent-path"),
        pytest.param(lambda make: make(model_path="/etc/model.onnx"), "not a plain relative path", id="absolute-path"),
        pytest.param(
            lambda make: make(extra={"model.onnx": symlink_member("model.onnx", "/etc/passwd")}),
            "no regular file",
            id="symlink-model",
        ),
        pytest.param(lambda make: make()[:600], "corrupt|truncated|no config.json", id="truncated"),
        pytest.param(
            lambda make: b"\x1f\x8b" + bytes(range(200)) * 5, "corrupt or not a supported archive", id="garbage-gzip"
        ),
        pytest.param(lambda make: make(mode="w:gz")[:-30], "corrupt|truncated", id="truncated-gzip"),
        pytest.param(
            lambda make: make(config={"model": {"metadata": {"name": "x"}}}), "not valid", id="incomplete-config"
        ),
        pytest.param(lambda make: make(config=[]), "not a JSON object", id="config-not-object"),
    ],
)
def test_hostile_and_corrupt_archives_are_refused(make_archive, archive_from_bytes, build, message):
    data = build(make_archive)
    with pytest.raises(RuntimeError, match=message):
        archive_from_bytes(data)


def test_deeply_nested_config_is_refused(make_archive, archive_from_bytes):
    nested = {"config_version": "1.0", "model": json.loads("[" * 300 + "]" * 300)}
    with pytest.raises(RuntimeError, match="256 levels"):
        archive_from_bytes(make_archive(config=nested))


@pytest.mark.timeout(60)
def test_decompression_bomb_is_refused(make_archive, archive_from_bytes):
    bomb = make_archive(mode="w:gz", extra={"zeros.bin": bytes(100 * 1024 * 1024)})
    assert len(bomb) < 1024 * 1024
    with pytest.raises(RuntimeError, match="decompression bomb"):
        archive_from_bytes(bomb)


def test_mismatched_compression_and_missing_file_fail_cleanly(make_archive, archive_from_bytes, tmp_path):
    with pytest.raises(RuntimeError):
        archive_from_bytes(make_archive(mode="w:gz"), Compression.TAR_XZ)
    with pytest.raises(RuntimeError, match="no such file"):
        vt.NNArchive(tmp_path / "missing.tar")


def test_blob_archive_and_overload_choice(make_archive, make_blob, tmp_path):
    path = tmp_path / "blob.tar"
    path.write_bytes(make_archive(model=make_blob(), model_path="net.blob"))
    options = vt.NNArchiveOptions()
    assert options.compression == Compression.AUTO
    options.compression = Compression.TAR
    assert options.compression == Compression.TAR
    for archive in (vt.NNArchive(str(path)), vt.NNArchive(path, options=options), vt.NNArchive(path, Compression.TAR)):
        assert archive.getModelType() == vt.ModelType.BLOB
        assert archive.getOtherModelFormat() is None
        assert archive.getBlob().version == vt.OpenVINO.Version.VERSION_2022_1
        assert vt.Platform.ZQV3 in archive.getSupportedPlatforms()


def test_copies_and_views(make_archive, archive_from_bytes):
    archive = archive_from_bytes(make_archive())
    first, second = archive.getConfig(), archive.getConfig()
    first.model.metadata.name = "changed"
    assert second.model.metadata.name == "tiny" and archive.getConfigV1().model.metadata.name == "tiny"
    versioned = archive.getVersionedConfig()
    del archive
    assert versioned.getConfig().model.metadata.name == "tiny"


def test_index_and_class_rules(make_archive, archive_from_bytes):
    archive = archive_from_bytes(make_archive())
    with pytest.raises(TypeError):
        archive.getInputWidth(-1)
    with pytest.raises(IndexError):
        archive.getHeadConfig(5)
    with pytest.raises(TypeError):
        vt.NNArchiveEntry()
    assert int(Compression.TAR_GZ) == 3 and int(vt.NNArchiveEntry.Seek.END) == 2
    assert not hasattr(vt.NNArchiveEntry, "TAR")


def test_v1_defaults_and_value_rules():
    inp = v1.Input()
    assert (inp.dtype, inp.inputType, inp.layout, inp.name, inp.shape) == (
        v1.DataType.BOOLEAN,
        v1.InputType.IMAGE,
        None,
        "",
        [],
    )
    pre = inp.preprocessing
    assert [pre.vntType, pre.interleavedToPlanar, pre.mean, pre.reverseChannels, pre.scale, pre.resizeMode] == [
        None
    ] * 6
    assert v1.Config().configVersion is None
    assert v1.Config("", v1.Model()).configVersion == ""
    with pytest.raises(TypeError):
        v1.Config(None, v1.Model())

    model = v1.Model()
    inputs = model.inputs
    inputs.append(v1.Input())
    assert model.inputs == []
    model.inputs = inputs
    assert len(model.inputs) == 1

    metadata = model.metadata
    metadata.name = "net"
    del model
    assert metadata.name == "net"

    head_metadata = v1.Metadata()
    assert head_metadata.extraParams is None
    head_metadata.extraParams = {"a": [1, 2]}
    assert head_metadata.extraParams == {"a": [1, 2]}
    head_metadata.classes = ["x"]
    head_metadata.classes = None
    assert head_metadata.classes is None
    with pytest.raises(TypeError):
        v1.Head().parser = None
    with pytest.raises(TypeError):
        head_metadata.maxDet = 2**63
    assert [int(getattr(v1.DataType, n)) for n in ("INT8", "UINT8", "STRING", "INT4")] == [8, 14, 9, 6]
    assert list(v1.DataType.__members__)[4:6] == ["INT4", "INT8"]


def unpickled(cls, state):
    """What unpickling does: a new, uninitialised instance given the state."""
    obj = cls.__new__(cls)
    obj.__setstate__(state)
    return obj


DEFAULT_METADATA = (
    '{"anchors":null,"angles_outputs":null,"background_class":null,"boxes_outputs":null,"classes":null,'
    '"conf_threshold":null,"iou_threshold":null,"is_softmax":null,"keypoints_outputs":null,"mask_outputs":null,'
    '"max_det":null,"n_classes":null,"n_keypoints":null,"n_prototypes":null,"postprocessor_path":null,'
    '"protos_outputs":null,"scores_outputs":null,"strides":null,"subtype":null,"yolo_outputs":null}'
)


def test_pickled_state_is_the_schema_json():
    assert v1.Metadata().__getstate__() == DEFAULT_METADATA
    assert v1.Head().__getstate__() == '{"metadata":' + DEFAULT_METADATA + ',"name":null,"outputs":null,"parser":""}'

    metadata = unpickled(
        v1.Metadata, '{"custom": {"k": 1}, "max_det": 2.9, "conf_threshold": 1, "anchors": [[[1, 2, 3], []]]}'
    )
    assert metadata.maxDet == 2 and metadata.confThreshold == 1.0 and metadata.anchors == [[[1.0, 2.0, 3.0], []]]
    metadata.maxDet = None
    written = json.loads(metadata.__getstate__())
    assert written["custom"] == {"k": 1} and written["max_det"] is None and len(written) == 21
    assert isinstance(written["conf_threshold"], float)

    metadata.confThreshold = float("nan")
    assert json.loads(metadata.__getstate__())["conf_threshold"] is None

    scalar = unpickled(v1.Metadata, b"[1, 2]")
    assert scalar.extraParams == [1, 2] and scalar.__getstate__() == DEFAULT_METADATA


def test_pickle_and_copy_round_trip():
    head = v1.Head()
    head.parser = "YOLO"
    head.outputs = ["a", "b"]
    head.metadata.subtype = "yolov8"
    head.metadata.strides = [8, 16]
    for clone in (pickle.loads(pickle.dumps(head)), copy.copy(head), copy.deepcopy(head)):
        assert (clone.parser, clone.outputs, clone.metadata.subtype, clone.metadata.strides) == (
            "YOLO",
            ["a", "b"],
            "yolov8",
            [8, 16],
        )
    for other in (v1.Config(), v1.Input(), v1.Model()):
        with pytest.raises(TypeError):
            pickle.dumps(other)


@pytest.mark.parametrize(
    "cls,state,message",
    [
        (v1.Head, "[]", r"type_error.304.*cannot use at\(\) with array"),
        (v1.Head, '{"metadata": {}}', r"out_of_range.403.*key 'parser' not found"),
        (v1.Metadata, '{"is_softmax": 1}', r"type_error.302.*type must be boolean, but is number"),
        (v1.Metadata, '{"anchors": [[[null]]]}', r"type_error.302.*type must be number, but is null"),
        (v1.Metadata, "", r"parse_error.101"),
        (v1.Head, "{} x", r"parse_error.101"),
    ],
)
def test_bad_states_raise_the_json_errors(cls, state, message):
    with pytest.raises(RuntimeError, match=message):
        unpickled(cls, state)
    with pytest.raises(TypeError):
        unpickled(cls, 5)


def test_openvino_versions_and_blobs(make_blob, make_superblob, tmp_path):
    ov = vt.OpenVINO
    assert ov.VERSION_2021_4 is ov.Version.VERSION_2021_4 and int(ov.VERSION_2021_4) == 5
    assert ov.DEFAULT_VERSION == ov.Version.VERSION_2022_1
    assert int(ov.Device.VPUX) == 1 and not hasattr(ov, "VPU")
    with pytest.raises(TypeError):
        ov()
    assert ov.getVersions()[-1] == ov.Version.VERSION_UNIVERSAL
    assert ov.parseVersionName(ov.getVersionName(ov.Version.VERSION_2021_2)) == ov.Version.VERSION_2021_2
    with pytest.raises(ValueError):
        ov.parseVersionName("1999.1")
    with pytest.raises(TypeError):
        ov.getBlobVersion(-1, 0)
    assert ov.getBlobSupportedVersions(6, 1) == [
        ov.Version.VERSION_2021_1,
        ov.Version.VERSION_2021_2,
        ov.Version.VERSION_2021_3,
    ]
    assert ov.getBlobLatestSupportedVersion(6, 0) == ov.Version.VERSION_2020_4
    assert ov.areVersionsBlobCompatible(ov.Version.VERSION_2020_3, ov.Version.VERSION_2020_4)

    data = make_blob(major=7, minor=0, device="VPUX")
    (tmp_path / "n.blob").write_bytes(data)
    blobs = [
        ov.Blob(data),
        ov.Blob(bytearray(data)),
        ov.Blob(list(data)),
        ov.Blob(tmp_path / "n.blob"),
        ov.Blob(str(tmp_path / "n.blob")),
    ]
    for blob in blobs:
        assert (blob.version, blob.device, blob.numShaves, blob.stageCount) == (
            ov.Version.VERSION_2021_4,
            ov.Device.VPUX,
            6,
            3,
        )
        assert bytes(blob.data) == data
    with pytest.raises(TypeError):
        ov.Blob(data=data)
    with pytest.raises(RuntimeError, match="bad magic"):
        ov.Blob(b"not a blob at all")

    blob = blobs[0]
    inputs = blob.networkInputs
    assert inputs is not blob.networkInputs and list(inputs) == ["input"]
    assert inputs["input"].dims == [1, 3, 4, 6]
    blob.networkInputs = {"other": vt.TensorInfo()}
    assert list(blob.networkInputs) == ["other"] and inputs["input"].dims == [1, 3, 4, 6]

    assert ov.SuperBlob.NUMBER_OF_PATCHES == 16
    superblob = ov.SuperBlob(make_superblob(data))
    generated = superblob.getBlobWithNumShaves(4)
    generated.numShaves = 9
    assert superblob.getBlobWithNumShaves(4).numShaves == 4
    with pytest.raises(ValueError):
        superblob.getBlobWithNumShaves(17)
    np.testing.assert_array_equal(np.array(generated.data), np.frombuffer(data, np.uint8))
