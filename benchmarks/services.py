"""Throughput of the services on the loopback:

- 1280x720 frames per second delivered through a RemoteConnection topic to a
  WebSocket viewer (frames are JPEG-encoded by the topic's thread);
- events per second uploaded by an EventsManager to a local HTTP server.

Run:

    .venv/bin/python benchmarks/services.py [--seconds S] [--events N]
"""
import argparse
import http.server
import json
import os
import socket
import struct
import threading
import time

import numpy as np
from websockets.sync.client import connect

import vantrel


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def frames_per_second(seconds):
    port = free_port()
    connection = vantrel.RemoteConnection("127.0.0.1", port, False)
    queue = connection.addTopic("frames", maxSize=4, blocking=True)
    frame = vantrel.ImgFrame()
    rng = np.random.default_rng(1)
    image = np.repeat(np.repeat(rng.integers(0, 255, (90, 160, 3), np.uint8), 8, axis=0), 8, axis=1)
    frame.setCvFrame(image, vantrel.ImgFrame.Type.BGR888i)
    stop = threading.Event()

    def feed():
        try:
            while not stop.is_set():
                queue.send(frame)
        except vantrel.MessageQueue.QueueException:
            pass  # the topic was removed

    with connect(f"ws://127.0.0.1:{port}", max_size=None) as ws:
        ws.send(json.dumps({"type": "subscribe", "topics": ["frames"]}))
        feeder = threading.Thread(target=feed, daemon=True)
        feeder.start()
        received, size, start = 0, 0, None
        while True:
            data = ws.recv(timeout=10)
            if not isinstance(data, bytes):
                continue
            if start is None:
                start = time.perf_counter()
                continue
            received += 1
            size += len(data) - 4 - struct.unpack_from("<I", data)[0]
            if time.perf_counter() - start >= seconds:
                break
        elapsed = time.perf_counter() - start
        stop.set()
    connection.removeTopic("frames")
    return received / elapsed, size / max(received, 1)


def events_per_second(count):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def do_POST(self):
            self.rfile.read(int(self.headers.get("Content-Length", 0)))
            body = b'{"id":"x"}'
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    os.environ["VANTREL_EVENTS_URL"] = f"http://127.0.0.1:{server.server_address[1]}"
    manager = vantrel.EventsManager()
    start = time.perf_counter()
    for i in range(count):
        manager.sendEvent(f"event-{i}", ["bench"])
    assert manager.waitForPendingUploads(120000)
    elapsed = time.perf_counter() - start
    server.shutdown()
    return count / elapsed


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--seconds", type=float, default=3.0)
    parser.add_argument("--events", type=int, default=500)
    args = parser.parse_args()
    rate, jpeg = frames_per_second(args.seconds)
    print(f"RemoteConnection: {rate:.1f} frames/s of 1280x720 to a loopback viewer ({jpeg / 1024:.0f} KiB JPEG each)")
    print(f"EventsManager: {events_per_second(args.events):.1f} events/s to a loopback server")


if __name__ == "__main__":
    main()
