import itertools
import json
import os
import shutil
import struct
import subprocess
import threading
import time
import urllib.request

import numpy as np
import pytest
import vantrel as vt
from websockets.exceptions import ConnectionClosed, InvalidStatus
from websockets.sync.client import connect


def listening_addresses(port):
    """Local addresses (hex, as /proc shows them) listening on `port`."""
    found = []
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        with open(table) as f:
            for line in list(f)[1:]:
                local, state = line.split()[1], line.split()[3]
                address, hex_port = local.rsplit(":", 1)
                if state == "0A" and int(hex_port, 16) == port:
                    found.append(address)
    return found


class Viewer:
    def __init__(self, port, **kwargs):
        # Entered as a context manager, the form every websockets version accepts without warning.
        self.ws = connect(f"ws://127.0.0.1:{port}", open_timeout=10, **kwargs).__enter__()

    def close(self):
        self.ws.close()

    def next(self):
        data = self.ws.recv(timeout=10)
        if isinstance(data, bytes):
            (length,) = struct.unpack_from("<I", data)
            return json.loads(data[4 : 4 + length]), data[4 + length :]
        return json.loads(data), None

    def next_of_type(self, kind):
        while True:
            header, payload = self.next()
            if header["type"] == kind:
                return header, payload

    def send(self, **message):
        self.ws.send(json.dumps(message))

    def settle(self):
        """The headers of the frames that come before the answer to a request sent now: requests are
        handled in order, so once it is here everything sent before it has been handled."""
        self.send(type="getPipeline")
        before = []
        while (header := self.next()[0])["type"] != "pipeline":
            before.append(header)
        return before

    def subscribe(self, *topics):
        self.send(type="subscribe", topics=list(topics))
        self.settle()

    def binary(self, header, payload):
        text = json.dumps(header).encode()
        self.ws.send(struct.pack("<I", len(text)) + text + payload)


@pytest.fixture
def served(free_port):
    port = free_port()
    c = vt.RemoteConnection("127.0.0.1", port, False)
    v = Viewer(port)
    yield c, v
    v.close()
    del c


def test_binds_loopback_by_default(free_port):
    port = free_port()
    c = vt.RemoteConnection(webSocketPort=port, serveFrontend=False)
    assert listening_addresses(port) == ["0100007F"]
    del c


@pytest.mark.parametrize("kwargs", [{"webSocketPort": 70000}, {"httpPort": -1}, {"webSocketPort": 8765.0}])
def test_bad_ports_are_type_errors(kwargs):
    with pytest.raises(TypeError):
        vt.RemoteConnection(**kwargs)


def test_topic_forms(free_port):
    c = vt.RemoteConnection("127.0.0.1", free_port(), False)
    assert isinstance(c.addTopic("a"), vt.MessageQueue)
    q = c.addTopic("b", "group", maxSize=2, blocking=True)
    assert (q.getMaxSize(), q.getBlocking()) == (2, True)
    p = vt.Pipeline(False)
    sync = p.create(vt.node.Sync)
    assert c.addTopic("c", sync.out, "group") is None
    assert c.removeTopic("b") is True and c.removeTopic("never") is False
    with pytest.raises(vt.MessageQueue.QueueException):
        q.send(vt.Buffer())


def test_live_image_topic_and_topic_list(served):
    c, v = served
    queue = c.addTopic("frames", "cams")
    header, _ = v.next_of_type("topics")
    while header["topics"] != [{"name": "frames", "group": "cams"}]:
        header, _ = v.next_of_type("topics")
    v.subscribe("frames")
    frame = vt.ImgFrame()
    frame.setCvFrame(np.full((72, 128, 3), (0, 0, 255), np.uint8), vt.ImgFrame.Type.BGR888i)
    frame.setSequenceNum(42)
    queue.send(frame)
    header, payload = v.next_of_type("image")
    assert (header["topic"], header["group"], header["width"], header["height"]) == ("frames", "cams", 128, 72)
    assert header["sequenceNum"] == 42 and payload[:2] == b"\xff\xd8"


def test_other_messages_are_published_as_json(served):
    c, v = served
    queue = c.addTopic("dets")
    v.subscribe("*")
    detections = vt.ImgDetections()
    d = vt.ImgDetection()
    d.label, d.confidence = 7, 0.75
    detections.detections = [d]
    queue.send(detections)
    header, _ = v.next_of_type("message")
    assert header["topic"] == "dets"
    assert header["data"]["detections"][0]["label"] == 7


def test_annotations_are_published_in_their_saved_form(served):
    c, v = served
    queue = c.addTopic("notes", "cams")
    v.subscribe("*")
    circle = vt.CircleAnnotation()
    circle.position, circle.diameter = vt.Point2f(0.25, 0.5), 0.1
    circle.outlineColor = vt.Color(1.0, 0.0, 0.0, 1.0)
    line = vt.PointsAnnotation()
    line.type = vt.PointsAnnotationType.LINE_LOOP
    line.points = vt.VectorPoint2f([vt.Point2f(0.1, 0.1), vt.Point2f(0.9, 0.1), vt.Point2f(0.5, 0.9)])
    layer = vt.ImgAnnotation()
    layer.circles = [circle]
    layer.points = [line]
    notes = vt.ImgAnnotations()
    notes.annotations = [layer]
    queue.send(notes)
    header, _ = v.next_of_type("message")
    assert (header["topic"], header["group"]) == ("notes", "cams")
    [published] = header["data"]["annotations"]
    assert published["circles"][0]["position"] == [0.25, 0.5]
    assert published["circles"][0]["outlineColor"] == [1.0, 0.0, 0.0, 1.0]
    assert published["points"][0]["type"] == int(vt.PointsAnnotationType.LINE_LOOP)
    assert [c for point in published["points"][0]["points"] for c in point] == pytest.approx(
        [0.1, 0.1, 0.9, 0.1, 0.5, 0.9]
    )


def test_registered_pipeline_reaches_viewers(served):
    c, v = served
    p = vt.Pipeline(False)
    p.create(vt.node.Sync)
    c.registerPipeline(p)
    header, _ = v.next_of_type("pipeline")
    assert "nodes" in json.dumps(header["pipeline"])


@pytest.mark.parametrize(
    "callback, request_, expected",
    [
        (lambda r: {"echo": r}, {"a": [1, 2.5, None, True]}, {"response": {"echo": {"a": [1, 2.5, None, True]}}}),
        (lambda r: (1, "two"), None, {"response": [1, "two"]}),
    ],
)
def test_json_service(served, callback, request_, expected):
    c, v = served
    c.registerService("svc", callback)
    v.send(type="service", id=5, name="svc", request=request_)
    header, _ = v.next_of_type("serviceResponse")
    assert header == {"type": "serviceResponse", "id": 5, **expected}


@pytest.mark.parametrize(
    "callback, error",
    [(lambda r: {1, 2}, "Unable to cast Python instance of type "), (None, ""), (lambda r: 1 / 0, "ZeroDivisionError")],
)
def test_json_service_failures(served, callback, error):
    c, v = served
    c.registerService("svc", callback)
    v.send(type="service", id=1, name="svc", request={})
    header, _ = v.next_of_type("serviceResponse")
    assert "response" not in header and error in header["error"]


@pytest.mark.parametrize(
    "callback, body, response",
    [
        (lambda b: bytearray(b[::-1]), b"abc", b"cba"),
        (lambda b: memoryview(b"xy"), b"", b"xy"),
        (lambda b: [len(b), 1], b"", b"\x00\x01"),
        (lambda b: b"", b"", b""),
    ],
)
def test_binary_service(served, callback, body, response):
    c, v = served
    seen = []
    c.registerBinaryService("bin", lambda b: (seen.append(b), callback(b))[1])
    v.binary({"type": "binaryService", "id": 9, "name": "bin"}, body)
    header, payload = v.next_of_type("binaryServiceResponse")
    assert header["id"] == 9 and payload == response and seen == [body] and type(seen[0]) is bytes


@pytest.mark.parametrize(
    "callback, error",
    [(lambda b: "text", "TypeError"), (lambda b: 5, "TypeError"), (42, "TypeError"), (None, "TypeError")],
)
def test_binary_service_failures(served, callback, error):
    c, v = served
    c.registerBinaryService("bin", callback)
    v.binary({"type": "binaryService", "id": 2, "name": "bin"}, b"x")
    header, _ = v.next_of_type("serviceResponse")
    assert header["id"] == 2 and error in header["error"]


@pytest.mark.parametrize("binary", [False, True])
def test_unknown_service_is_answered_with_an_error(served, binary):
    c, v = served
    if binary:
        v.binary({"type": "binaryService", "id": 3, "name": "nope"}, b"x")
    else:
        v.send(type="service", id=3, name="nope", request={})
    header, _ = v.next_of_type("serviceResponse")
    assert header == {"type": "serviceResponse", "id": 3, "error": "Unknown service 'nope'"}


def test_keys_from_the_viewer(served):
    c, v = served
    assert c.waitKey(delay=1) == -1
    with pytest.raises(TypeError):
        c.waitKey(delayMs=1)
    v.send(type="key", key=ord("q"))
    assert c.waitKey(5000) == ord("q")


def test_foreign_origins_and_oversized_frames_are_refused(free_port):
    ws_port, http_port = free_port(), free_port()
    c = vt.RemoteConnection("127.0.0.1", ws_port, True, http_port)
    with pytest.raises(InvalidStatus):
        Viewer(ws_port, origin="http://evil.example")
    Viewer(ws_port, origin=f"http://127.0.0.1:{http_port}").close()
    v = Viewer(ws_port, max_size=None)
    with pytest.raises(ConnectionClosed):  # the server closes the connection, during the send or after it
        v.ws.send(b"x" * (1024 * 1024 + 1))
        while True:
            v.next()
    v.close()
    del c


def test_dropping_a_connection_while_a_service_runs(free_port):
    port = free_port()
    c = vt.RemoteConnection("127.0.0.1", port, False)
    entered = threading.Event()

    def slow(request):
        entered.set()
        time.sleep(0.3)
        return {}

    c.registerService("slow", slow)
    v = Viewer(port)
    v.send(type="service", id=1, name="slow", request={})
    assert entered.wait(10)
    del c  # joins the service thread, which needs the interpreter lock
    v.close()


def test_a_flooding_viewer_is_capped_and_another_is_served_in_turn(free_port):
    port = free_port()
    c = vt.RemoteConnection("127.0.0.1", port, False)
    gate = threading.Event()
    calls = []

    def slow(request):
        calls.append("flood")
        gate.wait(10)
        return {}

    c.registerService("slow", slow)
    c.registerService("fast", lambda request: calls.append("other") or {})
    flooder, other = Viewer(port), Viewer(port)
    for i in range(50):
        flooder.send(type="service", id=i, name="slow", request={})
    refused = [header["error"] for header in flooder.settle() if "error" in header]
    other.send(type="service", id=99, name="fast", request={})
    other.settle()
    gate.set()
    assert other.next_of_type("serviceResponse")[0] == {"type": "serviceResponse", "id": 99, "response": {}}
    # Turns alternate between viewers: the other call ran right after the flooder's next one.
    assert calls.index("other") <= 2
    assert refused and all("in flight" in error for error in refused)
    flooder.close()
    other.close()
    del c


def taken(topic):
    """Waits until the topic's thread has taken every message sent to it (it takes one at a time)."""
    deadline = time.monotonic() + 10
    while topic.getSize() != 0:
        assert time.monotonic() < deadline, "the topic's thread took nothing"
        time.sleep(0.01)


def test_subscriptions_to_unknown_topics_are_not_kept(served):
    c, v = served
    known = c.addTopic("known")
    v.subscribe("later", "known")
    later = c.addTopic("later")
    later.send(vt.ImgDetections())
    # Once the thread has taken a second message it is done with the first: had the viewer been subscribed,
    # the first would now be queued for it ahead of anything sent later.
    taken(later)
    later.send(vt.ImgDetections())
    taken(later)
    known.send(vt.ImgDetections())
    header, _ = v.next_of_type("message")
    assert header["topic"] == "known"


def chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    pytest.fail("no headless Chromium found (scripts/setup.sh installs Debian's chromium)")


def page_when(url, profile, ready, timeout=60):
    """The HTML of `url` in headless Chromium once the JavaScript expression `ready` holds in it.

    The page talks to the server over a WebSocket in real time: a DOM dumped when the page has
    loaded (or a virtual-time budget has run out) can come before the first message has arrived.
    So the page is asked, over the DevTools protocol, to answer once it shows what is awaited."""
    browser = subprocess.Popen(
        [
            chromium(),
            "--headless",
            "--no-sandbox",
            "--disable-gpu",
            "--no-first-run",
            f"--user-data-dir={profile}",
            "--remote-debugging-port=0",
            url,
        ],
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
        # Libraries preloaded into the test process (a sanitizer runtime) are not the browser's: it hangs under them.
        env={name: value for name, value in os.environ.items() if name != "LD_PRELOAD"},
    )
    deadline = time.monotonic() + timeout
    try:
        # The browser writes its debugging port here once it listens.
        active = profile / "DevToolsActivePort"
        while not active.exists() or len(active.read_text().split()) < 2:
            assert browser.poll() is None, f"Chromium exited with {browser.returncode}"
            assert time.monotonic() < deadline, "Chromium did not open its debugging port"
            time.sleep(0.05)
        port = active.read_text().split()[0]
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=10) as listing:
            target = next(t for t in json.load(listing) if t["type"] == "page")
        expression = f"""new Promise((resolve) => {{
            const check = () => (location.href === {json.dumps(url)} && ({ready})
              ? resolve(document.documentElement.outerHTML) : setTimeout(check, 20));
            check();
        }})"""
        params = {"expression": expression, "awaitPromise": True, "returnByValue": True}
        with connect(target["webSocketDebuggerUrl"], open_timeout=10, max_size=None) as devtools:
            for number in itertools.count(1):
                devtools.send(json.dumps({"id": number, "method": "Runtime.evaluate", "params": params}))
                reply = {}
                while reply.get("id") != number:
                    reply = json.loads(devtools.recv(timeout=max(deadline - time.monotonic(), 0.1)))
                result = reply.get("result", {})
                if "exceptionDetails" not in result and result.get("result", {}).get("type") == "string":
                    return result["result"]["value"]
                # Asked before the page had replaced the blank one, whose context then went: ask again.
                assert time.monotonic() < deadline, f"the page never showed {ready}: {reply}"
                time.sleep(0.05)
    finally:
        browser.terminate()
        try:
            browser.wait(timeout=30)
        except subprocess.TimeoutExpired:
            browser.kill()
            browser.wait(timeout=30)


@pytest.mark.timeout(120)
def test_viewer_page_connects_and_lists_the_topics(tmp_path, free_port):
    ws_port, http_port = free_port(), free_port()
    c = vt.RemoteConnection("127.0.0.1", ws_port, True, http_port)
    c.addTopic("camera", "front")
    page = page_when(
        f"http://127.0.0.1:{http_port}/",
        tmp_path,
        "document.getElementById('status').textContent !== 'connecting' && "
        "document.querySelectorAll('#topics li').length > 0",
    )
    assert '<p id="status">connected</p>' in page
    assert "<li>front / camera</li>" in page
    del c
