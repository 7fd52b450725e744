"""Crash dump records, their archives (read back with tarfile) and their extra data."""

import base64
import gc
import io
import json
import tarfile

import pytest
import vantrel as v

STRING_FIELDS = [
    "vantrelVersion",
    "vantrelVersionMajor",
    "vantrelVersionMinor",
    "vantrelVersionPatch",
    "vantrelVersionPreReleaseType",
    "vantrelVersionPreReleaseVersion",
    "vantrelVersionBuildInfo",
    "vantrelCommitHash",
    "vantrelCommitDatetime",
    "vantrelBuildDatetime",
    "vantrelDeviceVersion",
    "vantrelBootloaderVersion",
    "vantrelDeviceZQV3Version",
    "vantrelDeviceZQV4Version",
    "osPlatform",
    "crashdumpTimestamp",
    "deviceId",
]


def filled_zqv2():
    dump = v.CrashDumpZQV2()
    for i, field in enumerate(STRING_FIELDS):
        setattr(dump, field, f"{field}-{i}")
    collection = dump.crashReports
    collection.deviceId = "DEV"
    collection.vantrelCommitHash = "abc"
    report = v.CrashDumpZQV2.CrashReport()
    report.processor = v.ProcessorType.LEON_MSS
    report.errorSource = "assert"
    report.crashedThreadId = 7
    report.errorSourceInfo.errorId = 0x2001
    report.errorSourceInfo.assertContext.fileName = "main.cpp"
    report.errorSourceInfo.assertContext.line = 4294967295
    report.errorSourceInfo.trapContext.trapName = "none"
    thread = v.CrashDumpZQV2.CrashReport.ThreadCallstack()
    thread.threadName = "worker"
    frame = v.CrashDumpZQV2.CrashReport.ThreadCallstack.CallstackContext()
    frame.callSite = 0x1000
    frame.context = "f"
    thread.callStack = [frame]
    report.threadCallstack = [thread]
    report.prints = ["line 1", "line 2"]
    report.uptimeNs = 2**64 - 1
    collection.crashReports = [report]
    dump["note"] = {"k": [1, 2]}
    return dump


def members(data):
    with tarfile.open(fileobj=io.BytesIO(data)) as archive:
        return {m.name: archive.extractfile(m).read() for m in archive.getmembers()}


class TestRecords:
    def test_base_has_no_constructor(self):
        with pytest.raises(TypeError):
            v.CrashDump()

    @pytest.mark.parametrize("cls", [v.CrashDumpZQV2, v.CrashDumpZQV4])
    def test_new_dumps_are_empty(self, cls):
        dump = cls()
        assert isinstance(dump, v.CrashDump)
        assert all(getattr(dump, f) == "" for f in STRING_FIELDS)
        assert dump.extra == {} and len(dump) == 0

    def test_platforms_and_versions(self):
        assert v.CrashDumpZQV2().getPlatform() == v.Platform.ZQV2
        assert v.CrashDumpZQV4().getPlatform() == v.Platform.ZQV4
        assert isinstance(v.CrashDumpZQV2().getCrashDumpVersion(), str)

    def test_nested_record_defaults(self):
        report = v.CrashDumpZQV2.CrashReport()
        assert report.processor == v.ProcessorType.LEON_CSS
        assert (report.errorSource, report.crashedThreadId, report.prints, report.threadCallstack) == ("", 0, [], [])
        assert report.errorSourceInfo.assertContext.line == 0

    def test_record_fields_are_views_and_lists_are_copies(self):
        dump = v.CrashDumpZQV2()
        dump.crashReports.deviceId = "X"
        assert dump.crashReports.deviceId == "X"
        dump.crashReports.crashReports.append(v.CrashDumpZQV2.CrashReport())
        assert dump.crashReports.crashReports == []
        dump.crashReports.crashReports = [v.CrashDumpZQV2.CrashReport()]
        assert len(dump.crashReports.crashReports) == 1

    def test_list_items_never_dangle(self):
        dump = filled_zqv2()
        items = dump.crashReports.crashReports
        dump.crashReports.crashReports = []
        del dump
        gc.collect()
        assert items[0].errorSource == "assert" and items[0].threadCallstack[0].callStack[0].context == "f"

    @pytest.mark.parametrize("value", [-1, 4294967296, 1.0])
    def test_unsigned_fields_are_checked(self, value):
        context = v.CrashDumpZQV2.CrashReport.ErrorSourceInfo.AssertContext()
        with pytest.raises(TypeError):
            context.line = value
        assert context.line == 0

    def test_zqv4_data(self):
        dump = v.CrashDumpZQV4()
        assert dump.data == b""
        dump.data = b"\x01\x02"
        assert dump.data == b"\x01\x02"
        with pytest.raises(TypeError):
            dump.data = bytearray(b"x")
        assert dump.data == b"\x01\x02"


class TestArchives:
    def test_zqv2_round_trip_through_tar_and_bytes(self, tmp_path):
        dump = filled_zqv2()
        path = tmp_path / "crash_dump.tar.gz"
        dump.toTar(path)
        data = path.read_bytes()
        assert data == dump.toBytes()  # deterministic, and the same as the file
        files = members(data)
        assert "metadata.json" in files and "extra.json" in files
        metadata = json.loads(files["metadata.json"])
        assert metadata["deviceId"] == "deviceId-16"
        assert json.loads(files["extra.json"]) == {"note": {"k": [1, 2]}}

        for loaded in (v.CrashDump.load(path), v.CrashDump.fromBytes(data), v.CrashDumpZQV2(path)):
            assert type(loaded) is v.CrashDumpZQV2
            assert all(getattr(loaded, f) == getattr(dump, f) for f in STRING_FIELDS)
            report = loaded.crashReports.crashReports[0]
            assert report.processor == v.ProcessorType.LEON_MSS
            assert report.errorSourceInfo.assertContext.line == 4294967295
            assert report.uptimeNs == 2**64 - 1
            assert report.threadCallstack[0].callStack[0].callSite == 0x1000
            assert loaded["note"] == {"k": [1, 2]}
            assert loaded.toBytes() == data

    def test_zqv4_round_trip(self, tmp_path):
        dump = v.CrashDumpZQV4()
        dump.data = bytes(range(256))
        dump.filename = "core.bin"
        dump.deviceId = "D4"
        files = members(dump.toBytes())
        assert files["core.bin"] == bytes(range(256))
        loaded = v.CrashDump.fromBytes(dump.toBytes())
        assert type(loaded) is v.CrashDumpZQV4
        assert (loaded.data, loaded.filename, loaded.deviceId) == (dump.data, "core.bin", "D4")
        path = tmp_path / "d.tar"
        dump.toTar(str(path).encode())  # a bytes path
        assert v.CrashDumpZQV4(path).data == dump.data

    def test_empty_bytes_give_none_and_garbage_raises(self):
        assert v.CrashDump.fromBytes(b"") is None
        with pytest.raises(RuntimeError):
            v.CrashDump.fromBytes(b"not an archive" * 100)
        with pytest.raises(TypeError):
            v.CrashDump.fromBytes(bytearray(b"x"))

    def test_from_tar_reloads_in_place(self, tmp_path):
        source = filled_zqv2()
        path = tmp_path / "a.tar"
        source.toTar(path)
        target = v.CrashDumpZQV2()
        target["pending"] = 1
        target.fromTar(path)
        assert not hasattr(target, "_extra_dict")
        assert "pending" not in target and target["note"] == {"k": [1, 2]}
        with pytest.raises(RuntimeError):
            target.fromTar(tmp_path / "missing.tar")
        assert hasattr(target, "_extra_dict")  # a failed load keeps the cache

    def test_methods_with_object_self_check_their_argument(self):
        with pytest.raises(RuntimeError):
            v.CrashDump.toBytes(object())


class TestExtraData:
    def test_mapping_protocol(self):
        dump = v.CrashDumpZQV4()
        dump["a"] = 1
        assert dump.extra == {"a": 1} and "a" in dump and len(dump) == 1
        del dump["a"]
        assert "a" not in dump
        with pytest.raises(KeyError) as error:
            del dump["a"]
        assert error.value.args == ("a",)
        with pytest.raises(KeyError) as error:
            dump["missing"]
        assert error.value.args == ("missing",)
        with pytest.raises(TypeError):
            dump[1] = 2

    def test_in_place_changes_are_saved_by_serialisation(self, tmp_path):
        dump = v.CrashDumpZQV4()
        dump.extra["in_place"] = True
        assert json.loads(members(dump.toBytes())["extra.json"]) == {"in_place": True}
        own = {"x": 1}
        dump.extra = own
        own["y"] = 2
        dump.toTar(tmp_path / "d.tar")
        assert json.loads(members((tmp_path / "d.tar").read_bytes())["extra.json"]) == {"x": 1, "y": 2}

    def test_in_place_changes_are_lost_by_from_tar(self, tmp_path):
        dump = v.CrashDumpZQV4()
        dump["kept"] = 1
        dump.toTar(tmp_path / "d.tar")
        dump.extra["lost"] = 2
        dump.fromTar(tmp_path / "d.tar")
        assert dump.extra == {"kept": 1}

    def test_bytes_are_saved_as_base64(self, tmp_path):
        dump = v.CrashDumpZQV4()
        dump["blob"] = b"\x00\xff"
        dump.toTar(tmp_path / "d.tar")
        dump.fromTar(tmp_path / "d.tar")
        assert dump["blob"] == base64.b64encode(b"\x00\xff").decode()

    def test_unconvertible_values_fail_every_write_back_until_removed(self):
        dump = v.CrashDumpZQV4()
        dump["ok"] = 1
        with pytest.raises(RuntimeError):
            dump["bad"] = {1, 2}
        assert "bad" in dump  # already in the cache
        with pytest.raises(RuntimeError):
            dump.toBytes()
        del dump["bad"]
        assert json.loads(members(dump.toBytes())["extra.json"]) == {"ok": 1}

    def test_a_cache_that_is_not_a_dict(self):
        dump = v.CrashDumpZQV4()
        dump._extra_dict = [("a", 1)]
        assert dump["a"] == 1 and len(dump) == 1
        dump["b"] = 2  # lands in a fresh dict, not kept
        assert "b" not in dump
        dump._extra_dict = None
        with pytest.raises(TypeError):
            len(dump)
        dump.extra = {"fixed": True}
        assert dump["fixed"] is True


def nested_lists(depth):
    """A list nested `depth` levels deep, built without recursion."""
    value = 1
    for _ in range(depth):
        value = [value]
    return value


TOO_DEEP = "nests arrays and objects deeper than 256 levels"


class TestNestingLimit:
    @pytest.mark.parametrize("file", ["extra.json", "metadata.json"])
    def test_an_archive_with_a_deeply_nested_file_is_refused_on_load(self, tmp_path, file):
        archive = io.BytesIO()
        with tarfile.open(fileobj=archive, mode="w") as out:
            for name, data in members(v.CrashDumpZQV2().toBytes()).items():
                if name == file:
                    data = b"[" * 100_000 + b"]" * 100_000
                info = tarfile.TarInfo(name)
                info.size = len(data)
                out.addfile(info, io.BytesIO(data))
        (tmp_path / "deep.tar").write_bytes(archive.getvalue())
        expected = f"^Cannot load crash dump: {file} {TOO_DEEP}$"
        with pytest.raises(ValueError, match=expected):
            v.CrashDump.fromBytes(archive.getvalue())
        with pytest.raises(ValueError, match=expected):
            v.CrashDump.load(tmp_path / "deep.tar")
        dump = v.CrashDumpZQV2()
        dump["kept"] = 1
        with pytest.raises(ValueError, match=expected):
            dump.fromTar(tmp_path / "deep.tar")
        assert dump.extra == {"kept": 1} and len(dump) == 1

    @pytest.mark.parametrize("depth", [300, 100_000])
    def test_deep_values_are_refused_before_they_are_stored(self, depth):
        dump = v.CrashDumpZQV4()
        dump["ok"] = 1
        with pytest.raises(ValueError, match=f"^The extra data of a crash dump {TOO_DEEP}$"):
            dump["deep"] = nested_lists(depth)
        with pytest.raises(ValueError, match=TOO_DEEP):
            dump.extra = {"deep": nested_lists(depth)}
        assert "deep" not in dump and len(dump) == 1 and dump.extra == {"ok": 1}
        assert json.loads(members(dump.toBytes())["extra.json"]) == {"ok": 1}

    def test_deep_values_put_into_the_dict_in_place_are_refused_when_written_back(self):
        dump = v.CrashDumpZQV4()
        dump.extra["deep"] = ({"a": nested_lists(100_000)},)
        with pytest.raises(ValueError, match=TOO_DEEP):
            dump.toBytes()
        del dump["deep"]
        assert json.loads(members(dump.toBytes())["extra.json"]) == {}

    def test_a_value_that_contains_itself_is_refused(self):
        loop = []
        loop.append(loop)
        looped_dict = {}
        looped_dict["self"] = looped_dict
        dump = v.CrashDumpZQV4()
        for value in (loop, looped_dict):
            with pytest.raises(ValueError, match=TOO_DEEP):
                dump["loop"] = value

    def test_the_limit_itself_is_accepted_and_saved_at_a_bounded_size(self, tmp_path):
        dump = v.CrashDumpZQV4()
        # The extra dictionary is the first level: 255 more fit under one key.
        dump["deepest"] = nested_lists(255)
        with pytest.raises(ValueError, match=TOO_DEEP):
            dump["one more"] = nested_lists(256)
        data = dump.toBytes()
        assert len(data) < 1_000_000  # indentation grows with the depth, which is bounded
        dump.toTar(tmp_path / "d.tar")
        back = v.CrashDump.load(tmp_path / "d.tar")
        assert back["deepest"] == nested_lists(255)
