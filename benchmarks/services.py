"""Throughput of the services on the loopback:

- a RemoteConnection topic streaming 1280x720 frames as JPEG to a WebSocket
  viewer, against what a Python user would do instead: the same frames
  encoded by OpenCV (cv2.imencode, same quality, one thread, as the topic's
  encoder). Both sides run in turns within one run; each round streams
  --frames frames and encodes as many, the first round is a warm-up. The
  ratio is the stream's frame rate over the encoder's (1.0: the stream costs
  no more than encoding alone); min/median/max over the rounds;
- events per second uploaded by an EventsManager to a local HTTP server.

Run:

    .venv/bin/python benchmarks/services.py [--rounds R] [--frames N] [--events N]
"""

import argparse
import http.server
import json
import os
import statistics
import struct
import threading
import time

import cv2
import numpy as np
import vantrel
from websockets.sync.client import connect

JPEG_QUALITY = 85  # the topics' quality


def test_image():
    rng = np.random.default_rng(1)
    return np.repeat(np.repeat(rng.integers(0, 255, (90, 160, 3), np.uint8), 8, axis=0), 8, axis=1)


def stream_ratios(rounds, frames):
    image = test_image()
    cv2.setNumThreads(1)
    frame = vantrel.ImgFrame()
    frame.setCvFrame(image, vantrel.ImgFrame.Type.BGR888i)
    connection = vantrel.RemoteConnection("127.0.0.1", 0, False)
    queue = connection.addTopic("frames", maxSize=4, blocking=True)
    feeding = threading.Event()
    done = threading.Event()

    def feed():
        while not done.is_set():
            if not feeding.wait(0.1):
                continue
            try:
                queue.send(frame)
            except vantrel.MessageQueue.QueueException:
                return  # the topic was removed

    feeder = threading.Thread(target=feed, daemon=True)
    feeder.start()
    ratios, sizes = [], []
    with connect(connection.getViewerUrl(), max_size=None) as ws:
        ws.send(json.dumps({"type": "subscribe", "topics": ["frames"]}))

        def stream():
            feeding.set()
            received, start = 0, None
            while received < frames:
                data = ws.recv(timeout=10)
                if not isinstance(data, bytes):
                    continue
                if start is None:  # timed from the first frame: the interval holds `frames` frames
                    start = time.perf_counter()
                    continue
                received += 1
                sizes.append(len(data) - 4 - struct.unpack_from("<I", data)[0])
            elapsed = time.perf_counter() - start
            feeding.clear()
            try:  # what is still under way is dropped before the other side runs
                while True:
                    ws.recv(timeout=0.3)
            except TimeoutError:
                pass
            return elapsed

        def encode():
            start = time.perf_counter()
            for _ in range(frames):
                ok, _ = cv2.imencode(".jpg", image, [cv2.IMWRITE_JPEG_QUALITY, JPEG_QUALITY])
                assert ok
            return time.perf_counter() - start

        for round_ in range(rounds + 1):
            streamed, encoded = stream(), encode()
            if round_:  # the first round warms up
                ratios.append(encoded / streamed)
    done.set()
    connection.removeTopic("frames")
    feeder.join(5)
    return ratios, frames / streamed, frames / encoded, statistics.mean(sizes)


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
    # In waves no larger than the manager keeps waiting (it drops the oldest beyond that).
    wave = 100
    start = time.perf_counter()
    for first in range(0, count, wave):
        for i in range(first, min(count, first + wave)):
            manager.sendEvent(f"event-{i}", ["bench"])
        assert manager.waitForPendingUploads(120000)
    elapsed = time.perf_counter() - start
    server.shutdown()
    return count / elapsed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=8)
    # Rounds of a second or so: shorter ones measure the machine's hiccups more than the stream.
    parser.add_argument("--frames", type=int, default=300)
    parser.add_argument("--events", type=int, default=500)
    args = parser.parse_args()
    ratios, streamed, encoded, size = stream_ratios(args.rounds, args.frames)
    print(
        f"RemoteConnection 1280x720 JPEG topic: {streamed:.1f} frames/s to a loopback viewer "
        f"({size / 1024:.0f} KiB each); cv2.imencode alone: {encoded:.1f} frames/s (last round)"
    )
    print(
        f"  ratio stream / encoding alone over {len(ratios)} rounds: min {min(ratios):.3f}, "
        f"median {statistics.median(ratios):.3f}, max {max(ratios):.3f} (goal >= 0.95)"
    )
    print(f"EventsManager: {events_per_second(args.events):.1f} events/s to a loopback server")


if __name__ == "__main__":
    main()
