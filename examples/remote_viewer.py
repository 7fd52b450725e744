"""Serving the remote viewer: a camera stream published on 127.0.0.1.

RemoteConnection serves the viewer's web page and a WebSocket on the loopback
interface only; the program prints the address to open, with the connection's
random token (every request must carry it: without it the server answers 403),
publishes the camera as the topic "camera" and runs until the time is up (or
Ctrl-C). Without a camera, serve an emulated device's:

    VANTREL_EMULATED_DEVICES=1 .venv/bin/python examples/remote_viewer.py [--seconds S] [--http-port P] [--ws-port P]
"""

import argparse
import time

import vantrel
from vantrel import node


def main() -> None:
    parser = argparse.ArgumentParser(description="Serve the remote viewer on 127.0.0.1")
    parser.add_argument("--seconds", type=float, default=60.0, help="how long to serve")
    parser.add_argument("--http-port", type=int, default=8082, help="port of the viewer page (0: any free one)")
    parser.add_argument("--ws-port", type=int, default=8765, help="port of the WebSocket (0: any free one)")
    args = parser.parse_args()

    server = vantrel.RemoteConnection("127.0.0.1", args.ws_port, True, args.http_port)
    token = server.getToken()
    print(
        f"viewer at {server.getViewerUrl()} (WebSocket ws://127.0.0.1:{server.getWebSocketPort()}/?token={token})",
        flush=True,
    )
    with vantrel.Pipeline() as pipeline:  # the first device found (an emulated one with VANTREL_EMULATED_DEVICES=1)
        camera = pipeline.create(node.Camera).build(vantrel.CameraBoardSocket.CAM_A)
        server.addTopic("camera", camera.requestOutput((640, 400), fps=15))
        server.registerPipeline(pipeline)
        pipeline.start()
        deadline = time.monotonic() + args.seconds
        try:
            while pipeline.isRunning() and time.monotonic() < deadline:
                time.sleep(0.1)
        except KeyboardInterrupt:
            pass
    print("stopped", flush=True)


if __name__ == "__main__":
    main()
