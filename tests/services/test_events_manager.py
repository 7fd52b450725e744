import email.parser
import email.policy
import gc
import http.server
import json
import os
import pathlib
import socket
import stat
import threading
import time

import numpy as np
import pytest
import vantrel as vt

S = vt.SendSnapCallbackStatus


class FakeEventsServer:
    """A loopback events service: records each request and answers with `status` and `reply`."""

    def __init__(self):
        self.requests = []
        self.status = 200
        self.reply = {"id": "hub-7"}
        outer = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
                outer.requests.append((self.path, dict(self.headers), body))
                payload = json.dumps(outer.reply).encode()
                self.send_response(outer.status)
                self.send_header("Content-Type", "application/json")
                self.send_header("Content-Length", str(len(payload)))
                self.end_headers()
                self.wfile.write(payload)

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()
        self.thread.join(5)

    def parts(self, index):
        """The multipart parts of a recorded snap: {name: (filename, content type, bytes)}."""
        _, headers, body = self.requests[index]
        message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
            f"Content-Type: {headers['Content-Type']}\r\n\r\n".encode() + body
        )
        return {
            p.get_param("name", header="content-disposition"): (
                p.get_filename(),
                p.get_content_type(),
                p.get_payload(decode=True),
            )
            for p in message.iter_parts()
        }


@pytest.fixture
def server(monkeypatch):
    s = FakeEventsServer()
    monkeypatch.setenv("VANTREL_EVENTS_URL", s.url)
    yield s
    s.close()


@pytest.fixture
def dead_url(monkeypatch):
    """A loopback address on which nothing listens: its port stays bound (never listening) for the test, so no
    other process can listen there meanwhile."""
    with socket.socket() as held:
        held.bind(("127.0.0.1", 0))
        url = f"http://127.0.0.1:{held.getsockname()[1]}"
        monkeypatch.setenv("VANTREL_EVENTS_URL", url)
        yield url


@pytest.fixture
def hanging_url(monkeypatch):
    """A loopback service that takes connections and never answers."""
    with socket.socket() as listener:
        listener.bind(("127.0.0.1", 0))
        listener.listen(64)
        url = f"http://127.0.0.1:{listener.getsockname()[1]}"
        monkeypatch.setenv("VANTREL_EVENTS_URL", url)
        yield url


def frame():
    f = vt.ImgFrame()
    f.setCvFrame(np.full((16, 24, 3), 90, np.uint8), vt.ImgFrame.Type.BGR888i)
    return f


def detections():
    d = vt.ImgDetections()
    det = vt.ImgDetection()
    det.label, det.confidence, det.xmin, det.ymin, det.xmax, det.ymax = 3, 0.5, 0.1, 0.2, 0.3, 0.4
    d.detections = [det]
    return d


@pytest.mark.parametrize(
    "name, value",
    [
        ("SUCCESS", 0),
        ("FILE_BATCH_PREPARATION_FAILED", 1),
        ("GROUP_CONTAINS_REJECTED_FILES", 2),
        ("FILE_UPLOAD_FAILED", 3),
        ("SEND_EVENT_FAILED", 4),
        ("EVENT_REJECTED", 5),
    ],
)
def test_status_members(name, value):
    member = getattr(S, name)
    assert int(member) == value and S(value) == member and member.name == name


@pytest.mark.parametrize(
    "field, default",
    [
        ("snapName", ""),
        ("snapTimestamp", 0),
        ("snapLocalID", ""),
        ("snapHubID", None),
        ("snapPayload", ""),
        ("uploadStatus", S.SUCCESS),
    ],
)
def test_result_defaults_are_read_only(field, default):
    result = vt.SendSnapCallbackResult()
    assert getattr(result, field) == default
    with pytest.raises(AttributeError):
        setattr(result, field, default)


def test_constructors_and_argument_checks():
    vt.EventsManager()
    vt.EventsManager(True)
    vt.EventsManager(uploadCachedOnStart=True)
    manager = vt.EventsManager("very-secret-key", False)
    assert "very-secret-key" not in repr(manager)
    manager.setCacheIfCannotSend(cacheIfCannotUpload=False)
    with pytest.raises(TypeError):
        manager.setCacheIfCannotSend(cacheIfCannotSend=True)
    with pytest.raises(TypeError):
        manager.waitForPendingUploads(-1)


def test_events_reach_the_service(server):
    manager = vt.EventsManager("key-1")
    local_id = manager.sendEvent("only-name")
    manager.sendEvent("full", ["t1", "t2"], {"k": "v"}, ["file-a"])
    assert manager.waitForPendingUploads(10000)
    (path, headers, body), (_, _, body2) = server.requests
    assert path == "/events" and headers["Authorization"] == "Bearer key-1"
    event = json.loads(body)
    assert event["localId"] == local_id and event["name"] == "only-name"
    assert (event["tags"], event["extras"], event["associateFiles"]) == ([], {}, [])
    full = json.loads(body2)
    assert (full["tags"], full["extras"], full["associateFiles"]) == (["t1", "t2"], {"k": "v"}, ["file-a"])


def test_snap_with_a_file_group_reaches_the_service(server, tmp_path):
    note = tmp_path / "note.txt"
    note.write_bytes(b"on disk")
    group = vt.FileGroup()
    group.addFile("contents", "raw text", "text/plain")
    group.addFile("path", note)
    group.addFile("strpath", str(note))
    group.addFile(None, frame())
    group.addImageDetectionsPair("pair", frame(), detections())
    outcomes = []
    manager = vt.EventsManager()
    local_id = manager.sendSnap("snap", group, ["tag"], successCallback=outcomes.append)
    assert manager.waitForPendingUploads(10000)
    [result] = outcomes
    assert (result.uploadStatus, result.snapHubID, result.snapLocalID, result.snapName) == (
        S.SUCCESS,
        "hub-7",
        local_id,
        "snap",
    )
    parts = server.parts(0)
    event = json.loads(parts["event"][2])
    assert [f["tag"] for f in event["files"]] == ["contents", "path", "strpath", "", "pair", "pair"]
    assert parts["file0"][1:] == ("text/plain", b"raw text")
    assert parts["file1"] == ("note.txt", "application/octet-stream", b"on disk")
    assert parts["file3"][1] == "image/jpeg" and parts["file3"][2][:2] == b"\xff\xd8"
    assert json.loads(parts["file5"][2])["detections"][0]["label"] == 3
    assert event["files"][4]["pairId"] == event["files"][5]["pairId"] != 0


def test_frame_snap_form(server):
    manager = vt.EventsManager()
    with pytest.raises(TypeError):
        manager.sendSnap("x", "tag", frame())
    manager.sendSnap("alone", "tag", frame(), None)
    manager.sendSnap("with", None, frame(), detections())
    manager.sendSnap("no group")
    assert manager.waitForPendingUploads(10000)
    assert [len(server.parts(i)) for i in range(3)] == [2, 3, 1]


@pytest.mark.parametrize(
    "args, error",
    [
        (("tag", b"/etc/hostname"), TypeError),
        ((None, "/etc/hostname"), TypeError),
        (("tag", "/"), ValueError),
        (("tag", "/dev/zero"), ValueError),
        (("tag", "/no/such/file"), ValueError),
    ],
)
def test_add_file_path_form_refuses(args, error):
    with pytest.raises(error):
        vt.FileGroup().addFile(*args)


def test_failures_reach_the_failure_callback(server):
    outcomes = []
    manager = vt.EventsManager()
    server.status = 400
    manager.sendSnap("rejected", failureCallback=lambda r: outcomes.append(r.uploadStatus))
    assert not manager.waitForPendingUploads(10000)
    server.status, server.reply = 200, {"id": "x", "rejectedFiles": ["file0"]}
    manager.sendSnap("partly", failureCallback=lambda r: outcomes.append(r.uploadStatus))
    assert not manager.waitForPendingUploads(10000)
    assert outcomes == [S.EVENT_REJECTED, S.GROUP_CONTAINS_REJECTED_FILES]


def test_a_raising_callback_leaves_the_manager_working(server):
    outcomes = []

    def boom(result):
        raise RuntimeError("callback failed")

    manager = vt.EventsManager()
    manager.sendSnap("a", successCallback=boom)
    manager.sendSnap("b", successCallback=outcomes.append)
    assert manager.waitForPendingUploads(10000)
    assert [r.snapName for r in outcomes] == ["b"]


def test_cache_when_the_service_is_down_then_upload_on_start(dead_url, monkeypatch, tmp_path):
    cache = tmp_path / "cache"
    outcomes = []
    manager = vt.EventsManager("very-secret-key")
    manager.setCacheDir(str(cache))
    manager.setCacheIfCannotSend(True)
    group = vt.FileGroup()
    group.addFile("note", "cached contents", "text/plain")
    manager.sendSnap("offline", group, failureCallback=lambda r: outcomes.append(r.uploadStatus))
    assert not manager.waitForPendingUploads(20000)
    assert outcomes == [S.FILE_UPLOAD_FAILED]
    del manager
    gc.collect()

    assert stat.S_IMODE(cache.stat().st_mode) == 0o700
    files = [p for p in cache.rglob("*") if p.is_file()]
    assert files and all(b"very-secret-key" not in p.read_bytes() for p in files)

    server = FakeEventsServer()
    try:
        monkeypatch.setenv("VANTREL_EVENTS_URL", server.url)
        later = vt.EventsManager(True)
        later.setCacheDir(str(cache))
        assert later.waitForPendingUploads(10000)
        assert server.parts(0)["file0"][2] == b"cached contents"
        assert [p.name for p in (cache / CACHE).iterdir()] == ["CACHEDIR.TAG"]
    finally:
        server.close()


def test_default_cache_folder_is_private_and_per_user(dead_url, monkeypatch, tmp_path):
    monkeypatch.setenv("XDG_CACHE_HOME", str(tmp_path))
    manager = vt.EventsManager()
    manager.setCacheIfCannotSend(True)
    manager.sendEvent("offline")
    assert not manager.waitForPendingUploads(20000)
    folder = pathlib.Path(tmp_path, "vantrel", "events")
    assert stat.S_IMODE(folder.stat().st_mode) == 0o700 and len([p for p in folder.iterdir() if p.is_dir()]) == 1


def test_without_an_address_nothing_is_sent(monkeypatch):
    monkeypatch.delenv("VANTREL_EVENTS_URL", raising=False)
    outcomes = []
    manager = vt.EventsManager()
    manager.sendSnap("nowhere", failureCallback=lambda r: outcomes.append((r.uploadStatus, r.snapPayload)))
    waited = manager.waitForPendingUploads(5000)
    assert outcomes == [(S.SEND_EVENT_FAILED, "No events service URL is set (VANTREL_EVENTS_URL)")]
    assert not waited


def test_ctrl_c_ends_the_wait_for_pending_uploads(hanging_url, ctrl_c_run):
    report = ctrl_c_run(
        "manager.waitForPendingUploads()",
        setup="manager = v.EventsManager()\nmanager.sendEvent('stuck')",
        env={"VANTREL_EVENTS_URL": hanging_url},
        timeout=30,
    )
    assert report["outcome"] == "interrupted"


# Limits documented in the README: 100 uploads or 128 MiB pending; the newest is always kept.
@pytest.mark.parametrize("snaps, size, kept", [(130, 16, 100), (60, 3 << 20, (128 << 20) // (3 << 20))])
def test_pending_uploads_are_bounded_dropping_the_oldest(hanging_url, snaps, size, kept):
    dropped = []
    manager = vt.EventsManager()
    contents = "x" * size
    for i in range(snaps):
        group = vt.FileGroup()
        group.addFile("f", contents, "text/plain")
        manager.sendSnap(f"snap-{i}", group, failureCallback=lambda r: dropped.append((r.snapName, r.uploadStatus)))
    # One request may be taken by the upload thread (and hang with the service) at any point of the burst, so
    # it is neither pending nor dropped; every other drop is the oldest pending one, in order.
    assert snaps - kept - 1 <= len(dropped) <= snaps - kept
    assert all(status == S.FILE_UPLOAD_FAILED for _, status in dropped)
    order = [int(name.split("-")[1]) for name, _ in dropped]
    assert order == sorted(set(order))
    assert len(set(range(order[-1] + 1)) - set(order)) <= 1
    assert not manager.waitForPendingUploads(1)


# The folder the manager keeps its cache in, inside the one setCacheDir names.
CACHE = "vantrel-events"
TAG = "Signature: 8a477f597d28d172789f06886806bc55\n"


def own_cache(folder):
    """The manager's own cache folder inside `folder`, as it makes it: private and marked."""
    cache = folder / CACHE
    cache.mkdir(mode=0o700, parents=True)
    (cache / "CACHEDIR.TAG").write_text(TAG)
    return cache


def fake_cached(cache, index, age, size=16):
    folder = cache / f"{index:032x}"
    folder.mkdir(parents=True)
    (folder / "request.json").write_text(
        json.dumps(
            {
                "snap": True,
                "event": {"localId": f"{index:032x}", "name": "old"},
                "files": [{"part": "file0", "tag": "", "fileName": "data", "mimeType": "text/plain"}],
            }
        )
    )
    with open(folder / "file0", "wb") as f:
        f.truncate(size)  # sparse: the cache's size counts it, the disk does not
    os.utime(folder, (age, age))
    return folder


# Limits documented in the README: 1000 cached uploads or 256 MiB; the oldest go first.
@pytest.mark.parametrize("old, size", [(1000, 16), (2, 300 << 20)])
def test_disk_cache_is_bounded_dropping_the_oldest(dead_url, tmp_path, old, size):
    cache = own_cache(tmp_path / "cache")
    start = time.time() - 10000
    folders = [fake_cached(cache, i, start + i, size) for i in range(old)]
    manager = vt.EventsManager()
    manager.setCacheDir(str(cache.parent))
    manager.setCacheIfCannotSend(True)
    manager.sendEvent("offline")
    assert not manager.waitForPendingUploads(20000)
    remaining = sorted(p.name for p in cache.iterdir() if p.is_dir())
    assert not folders[0].exists() and len(remaining) <= max(old, 1)
    assert any(
        json.loads((cache / name / "request.json").read_text())["event"]["name"] == "offline" for name in remaining
    )


def cache_an_offline_event(folder):
    """One event that cannot be sent, cached by a manager whose cache folder is `folder`, which is then dropped."""
    manager = vt.EventsManager()
    manager.setCacheDir(str(folder))
    manager.setCacheIfCannotSend(True)
    manager.sendEvent("offline")
    assert not manager.waitForPendingUploads(20000)
    del manager
    gc.collect()


PLANT = 'mkdir -p "$1" && cd "$1" && printf %s "$2" > request.json && echo planted > file0'


def planted_request(index):
    return json.dumps(
        {
            "snap": True,
            "event": {"localId": f"{index:032x}", "name": "planted"},
            "files": [{"part": "file0", "tag": "", "fileName": "data", "mimeType": "text/plain"}],
        }
    )


# Reading cached uploads checked nothing: a request another account put where the manager looks was uploaded under
# the user's key (and removed). The temporary folder was the default without HOME and XDG_CACHE_HOME.
@pytest.mark.timeout(60)
@pytest.mark.parametrize("where", ["default without a home", "a shared folder given"])
def test_cached_uploads_another_account_planted_are_not_sent(where, server, shared_folder, other_account, monkeypatch):
    for name in ("HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"):
        monkeypatch.delenv(name, raising=False)
    monkeypatch.setenv("TMPDIR", str(shared_folder))
    if where == "a shared folder given":
        shared_folder.chmod(0o1777)
    planted = [shared_folder / f"vantrel-events-{os.geteuid()}" / f"{1:032x}", shared_folder / f"{2:032x}"]
    planted.append(shared_folder / CACHE / f"{3:032x}")
    for index, folder in enumerate(planted, 1):
        other_account(PLANT, folder, planted_request(index))
    manager = vt.EventsManager("the-users-key", True)
    if where == "a shared folder given":
        manager.setCacheDir(str(shared_folder))
    manager.waitForPendingUploads(10000)
    del manager
    gc.collect()
    assert server.requests == []
    assert all((folder / "file0").read_text() == "planted\n" for folder in planted)


# setCacheDir took the folder itself as the cache: it narrowed it to 0700 and evicted every folder named like a cached
# upload in it, the user's own too.
@pytest.mark.timeout(60)
def test_set_cache_dir_keeps_to_a_marked_folder_of_its_own(dead_url, tmp_path):
    folder = tmp_path / "mine"
    folder.mkdir(mode=0o755)
    folder.chmod(0o755)
    users = fake_cached(folder, 7, time.time() - 10000, 300 << 20)  # 300 MiB of the user's, shaped like an upload
    cache_an_offline_event(folder)
    assert stat.S_IMODE(folder.stat().st_mode) == 0o755 and (users / "file0").stat().st_size == 300 << 20
    cache = folder / CACHE
    assert stat.S_IMODE(cache.stat().st_mode) == 0o700 and (cache / "CACHEDIR.TAG").read_text().startswith(TAG)
    (entry,) = [p for p in cache.iterdir() if p.is_dir()]
    assert json.loads((entry / "request.json").read_text())["event"]["name"] == "offline"


def open_folder(folder):
    folder.mkdir()
    folder.chmod(0o777)


def unmarked_cache(folder):
    (folder / CACHE / f"{5:032x}").mkdir(mode=0o700, parents=True)
    (folder / CACHE).chmod(0o700)


def open_cache(folder):
    own_cache(folder).chmod(0o755)


# Refused, and left as found: nothing is changed, written or removed.
@pytest.mark.timeout(60)
@pytest.mark.parametrize(
    "make, reason",
    [
        (open_folder, "other users may write"),
        (unmarked_cache, "not a cache folder vantrel made"),
        (open_cache, "open to other users"),
    ],
)
def test_set_cache_dir_refuses_a_folder_rather_than_change_it(dead_url, tmp_path, capfd, make, reason):
    folder = tmp_path / "given"
    if make is not open_folder:
        folder.mkdir()
    make(folder)
    before = sorted((str(p), p.lstat().st_mode) for p in [folder, *folder.rglob("*")])
    cache_an_offline_event(folder)
    assert sorted((str(p), p.lstat().st_mode) for p in [folder, *folder.rglob("*")]) == before
    assert reason in capfd.readouterr().err
