import itertools
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import textwrap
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
    """A viewer of `connection` with its token, connected from `source` (another loopback address
    stands for another peer)."""

    def __init__(self, connection, source="127.0.0.1", **kwargs):
        port = connection.getWebSocketPort()
        sock = socket.create_connection(("127.0.0.1", port), timeout=10, source_address=(source, 0))
        url = f"ws://127.0.0.1:{port}/?token={connection.getToken()}"
        try:
            # Entered as a context manager, the form every websockets version accepts without warning.
            self.ws = connect(url, sock=sock, open_timeout=10, **kwargs).__enter__()
        except BaseException:
            sock.close()
            raise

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


def raw_request(port, head, host="127.0.0.1", timeout=10):
    """Sends an HTTP request head to `host`:`port` and returns everything the server sent until it closed."""
    with socket.create_connection((host, port), timeout=timeout) as s:
        s.sendall(head.encode())
        answer = b""
        while chunk := s.recv(65536):
            answer += chunk
    return answer


@pytest.fixture
def served():
    c = vt.RemoteConnection("127.0.0.1", 0, False)
    v = Viewer(c)
    yield c, v
    v.close()
    del c


def test_binds_loopback_by_default():
    c = vt.RemoteConnection(webSocketPort=0, serveFrontend=False)
    assert listening_addresses(c.getWebSocketPort()) == ["0100007F"]
    assert c.getHttpPort() == 0
    del c


@pytest.mark.parametrize("kwargs", [{"webSocketPort": 70000}, {"httpPort": -1}, {"webSocketPort": 8765.0}])
def test_bad_ports_are_type_errors(kwargs):
    with pytest.raises(TypeError):
        vt.RemoteConnection(**kwargs)


def test_topic_forms():
    c = vt.RemoteConnection("127.0.0.1", 0, False)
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


def test_foreign_origins_and_oversized_frames_are_refused():
    c = vt.RemoteConnection("127.0.0.1", 0, True, 0)
    with pytest.raises(InvalidStatus):
        Viewer(c, origin="http://evil.example")
    Viewer(c, origin=f"http://127.0.0.1:{c.getHttpPort()}").close()
    v = Viewer(c, max_size=None)
    with pytest.raises(ConnectionClosed):  # the server closes the connection, during the send or after it
        v.ws.send(b"x" * (1024 * 1024 + 1))
        while True:
            v.next()
    v.close()
    del c


def test_dropping_a_connection_while_a_service_runs():
    c = vt.RemoteConnection("127.0.0.1", 0, False)
    entered = threading.Event()

    def slow(request):
        entered.set()
        time.sleep(0.3)
        return {}

    c.registerService("slow", slow)
    v = Viewer(c)
    v.send(type="service", id=1, name="slow", request={})
    assert entered.wait(10)
    del c  # joins the service thread, which needs the interpreter lock
    v.close()


# 8 connections: as many viewers as one peer may have.
@pytest.mark.parametrize("connections, requests", [(1, 50), (8, 8)])
def test_a_flooding_peer_is_capped_and_another_is_served_in_turn(connections, requests):
    """The cap and the turns count peers, not connections: 8 connections get no more than one."""
    c = vt.RemoteConnection("127.0.0.1", 0, False)
    gate = threading.Event()
    calls = []

    def slow(request):
        calls.append("flood")
        gate.wait(10)
        return {}

    c.registerService("slow", slow)
    c.registerService("fast", lambda request: calls.append("other") or {})
    flooders = [Viewer(c, source="127.0.0.2") for _ in range(connections)]
    other = Viewer(c)
    for flooder in flooders:
        for i in range(requests):
            flooder.send(type="service", id=i, name="slow", request={})
    refused = [header["error"] for flooder in flooders for header in flooder.settle() if "error" in header]
    other.send(type="service", id=99, name="fast", request={})
    other.settle()
    gate.set()
    assert other.next_of_type("serviceResponse")[0] == {"type": "serviceResponse", "id": 99, "response": {}}
    # Turns alternate between peers: the other call ran right after the flooder's next one.
    assert calls.index("other") <= 2
    # At most 4 requests of the flooding peer waited or ran.
    assert len(refused) >= connections * requests - 4
    assert all("in flight" in error for error in refused)
    for flooder in flooders:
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
def test_viewer_page_connects_and_lists_the_topics(tmp_path):
    c = vt.RemoteConnection("127.0.0.1", 0, True, 0)
    c.addTopic("camera", "front")
    assert c.getViewerUrl() == f"http://127.0.0.1:{c.getHttpPort()}/?token={c.getToken()}"
    page = page_when(
        c.getViewerUrl(),
        tmp_path,
        "document.getElementById('status').textContent !== 'connecting' && "
        "document.querySelectorAll('#topics li').length > 0",
    )
    assert '<p id="status">connected</p>' in page
    assert "<li>front / camera</li>" in page
    del c


UPGRADE = (
    "GET {target} HTTP/1.1\r\nHost: {host}\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n"
    "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n{extra}\r\n"
)
PAGE = "GET {target} HTTP/1.1\r\nHost: {host}\r\n{extra}\r\n"

# Run as another account: the standard library only, and what it saw of the server, as JSON.
OTHER_ACCOUNT_CLIENT = """
import json, socket, sys
def first_bytes(port, head):
    with socket.create_connection(("127.0.0.1", port), timeout=10) as s:
        s.sendall(head.encode())
        s.settimeout(2)
        answer = b""
        try:
            while len(answer) < 65536 and (chunk := s.recv(65536)):
                answer += chunk
        except TimeoutError:
            pass  # an upgraded connection stays open
    return answer.decode("latin-1")
print(json.dumps([first_bytes(int(port), head) for port, head in json.loads(sys.argv[1])]))
"""


# Nothing of this account's environment (its virtual environment, its test hooks) reaches the other one.
OTHER_ACCOUNT_ENV = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8"}


def python_for(uid):
    """An interpreter the account `uid` can run (this one lives where only its owner may look)."""
    for candidate in (sys.executable, shutil.which("python3"), "/usr/bin/python3"):
        if not candidate:
            continue
        try:
            ran = subprocess.run(
                [candidate, "-c", "pass"], user=uid, group=uid, extra_groups=[], env=OTHER_ACCOUNT_ENV, timeout=30
            )
        except (OSError, subprocess.SubprocessError):
            continue
        if ran.returncode == 0:
            return candidate
    return None


def test_another_account_gets_in_only_with_the_token():
    """Another account on the machine reaches the loopback port too: without the token it gets 403 and
    nothing of the topics, services or keys; with the address it was given, it is a viewer."""
    if os.geteuid() != 0:
        pytest.skip("running a client as another account (nobody) needs root")
    try:
        import pwd

        nobody = pwd.getpwnam("nobody").pw_uid
    except KeyError:
        pytest.skip("this machine has no account 'nobody'")
    python = python_for(nobody)
    if python is None:
        pytest.skip("no Python interpreter that the account 'nobody' may run")
    c = vt.RemoteConnection("127.0.0.1", 0, True, 0)
    c.addTopic("secret-topic")
    ws, page, token = c.getWebSocketPort(), c.getHttpPort(), c.getToken()
    requests = [
        (ws, UPGRADE.format(target="/", host=f"127.0.0.1:{ws}", extra="")),
        (ws, UPGRADE.format(target="/?token=" + "0" * len(token), host=f"127.0.0.1:{ws}", extra="")),
        (page, PAGE.format(target="/", host=f"127.0.0.1:{page}", extra="")),
        (page, PAGE.format(target="/viewer.js", host=f"127.0.0.1:{page}", extra="")),
        (ws, UPGRADE.format(target=f"/?token={token}", host=f"127.0.0.1:{ws}", extra="")),
    ]
    ran = subprocess.run(
        [python, "-c", OTHER_ACCOUNT_CLIENT, json.dumps(requests)],
        user=nobody,
        group=nobody,
        extra_groups=[],
        env=OTHER_ACCOUNT_ENV,
        capture_output=True,
        text=True,
        timeout=60,
    )
    assert ran.returncode == 0, ran.stderr
    *refused, admitted = json.loads(ran.stdout)
    for answer in refused:
        assert answer.startswith("HTTP/1.1 403"), answer
        assert "secret-topic" not in answer and "<script" not in answer
    assert admitted.startswith("HTTP/1.1 101") and "secret-topic" in admitted
    del c


# Runs inside a private network namespace: its loopback, with one more address that stands for
# the machine's network address. Nothing there reaches another machine.
REBINDING_CHECK = """
import json, socket, subprocess, sys
subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
subprocess.run(["ip", "addr", "add", "10.200.0.1/32", "dev", "lo"], check=True)
import vantrel as vt
binding, connect_to, cases = sys.argv[1], sys.argv[2], json.loads(sys.argv[3])
c = vt.RemoteConnection(binding, 0, True, 0, allowedHosts=["viewer.example"])
ports = {"ws": c.getWebSocketPort(), "page": c.getHttpPort()}
answers = []
for kind, host, origin, with_token in cases:
    target = "/?token=" + c.getToken() if with_token else "/"
    head = f"GET {target} HTTP/1.1\\r\\nHost: {host.format(**ports)}\\r\\n"
    if origin:
        head += f"Origin: {origin.format(**ports)}\\r\\n"
    if kind == "ws":
        head += "Connection: Upgrade\\r\\nUpgrade: websocket\\r\\nSec-WebSocket-Version: 13\\r\\n"
        head += "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\\r\\n"
    with socket.create_connection((connect_to, ports[kind]), timeout=10) as s:
        s.sendall((head + "\\r\\n").encode())
        answers.append(s.recv(65536).decode("latin-1"))
print(json.dumps(answers))
"""

# (port, Host, Origin, with the token, expected status)
REBINDING_CASES = [
    ("ws", "rebind.attacker.example:{ws}", "http://rebind.attacker.example:{page}", True, 403),
    ("page", "rebind.attacker.example:{page}", None, True, 403),
    ("page", "", None, True, 403),
    ("ws", "10.200.0.1:{ws}", "http://10.200.0.1:{page}", True, 101),
    ("page", "10.200.0.1:{page}", None, True, 200),
    ("page", "10.200.0.1:{page}", None, False, 403),
    ("page", "localhost:{page}", None, True, 200),
    ("page", "Viewer.Example.:{page}", None, True, 200),
    ("ws", "viewer.example:{ws}", "http://viewer.example:{page}", True, 101),
    ("ws", "viewer.example:{ws}", None, False, 403),
]


@pytest.mark.parametrize(
    "binding, connect_to", [("0.0.0.0", "10.200.0.1"), ("::", "::1"), ("10.200.0.1", "10.200.0.1")]
)
def test_hosts_other_than_this_machine_are_refused_on_every_binding(binding, connect_to):
    """DNS rebinding: a page of a name the attacker resolves to this machine names that host."""
    unshare = shutil.which("unshare")
    if unshare is None or os.geteuid() != 0:
        pytest.skip("a private network namespace needs unshare and root")
    cases = [case[:4] for case in REBINDING_CASES]
    try:
        ran = subprocess.run(
            [
                unshare,
                "--net",
                sys.executable,
                "-c",
                textwrap.dedent(REBINDING_CHECK),
                binding,
                connect_to,
                json.dumps(cases),
            ],
            capture_output=True,
            text=True,
            timeout=60,
        )
    except subprocess.TimeoutExpired:
        pytest.fail("the check in the network namespace hung")
    if ran.returncode != 0 and "unshare failed" in ran.stderr:
        pytest.skip(f"no private network namespace here: {ran.stderr.strip()}")
    assert ran.returncode == 0, ran.stderr
    for case, answer in zip(REBINDING_CASES, json.loads(ran.stdout), strict=True):
        assert answer.startswith(f"HTTP/1.1 {case[4]}"), (case, answer)
        if case[4] == 403:
            assert "<script" not in answer and "rebind" not in answer.split("\r\n\r\n")[0]


# With the process out of descriptors, a waiting connection cannot be accepted: the server must wait
# rather than try again at once, and take the connection once descriptors are free.
DESCRIPTOR_SHORTAGE = """
import json, os, resource, socket, time
import vantrel as vt
c = vt.RemoteConnection("127.0.0.1", 0, False)
port = c.getWebSocketPort()
soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
resource.setrlimit(resource.RLIMIT_NOFILE, (len(os.listdir("/proc/self/fd")) + 16, hard))
held = []
try:
    while True:
        held.append(os.open("/dev/null", os.O_RDONLY))
except OSError:
    pass
os.close(held.pop())
client = socket.create_connection(("127.0.0.1", port), timeout=10)  # takes the last descriptor
time.sleep(0.2)
before, start = resource.getrusage(resource.RUSAGE_SELF), time.monotonic()
time.sleep(1.0)
after, wall = resource.getrusage(resource.RUSAGE_SELF), time.monotonic() - start
busy = (after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime) / wall
for fd in held:
    os.close(fd)
client.sendall(b"GET / HTTP/1.1\\r\\nHost: 127.0.0.1\\r\\n\\r\\n")
answer = client.recv(1024).decode("latin-1")
print(json.dumps({"busy": busy, "answer": answer}))
"""


def test_running_out_of_descriptors_pauses_accepting(python_run):
    ran = python_run(DESCRIPTOR_SHORTAGE)
    assert ran.returncode == 0, ran.stderr
    report = json.loads(ran.stdout)
    # A server that retried at once would keep a core busy (about 1.0) for the whole second.
    assert report["busy"] < 0.25, report
    assert report["answer"].startswith("HTTP/1.1 403"), report
    assert "pauses accepting" in ran.stderr
