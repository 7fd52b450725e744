"""Shared pieces of the pipeline tests (imported by them; not a test module)."""

import time

import vantrel


def wait_until(predicate, timeout=5.0):
    """Polls until predicate() is true; returns its last value."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(0.005)


class Source(vantrel.node.ThreadedHostNode):
    """Sends buffers with sequence numbers 0..count-1, then returns."""

    def __init__(self, count=3):
        super().__init__()
        self.count = count
        self.output = self.createOutput()

    def run(self):
        for i in range(self.count):
            message = vantrel.Buffer()
            message.setSequenceNum(i)
            self.output.send(message)


class Plus(vantrel.node.HostNode):
    """Answers each message with its sequence number plus 100."""

    def process(self, item):
        result = vantrel.Buffer()
        result.setSequenceNum(item.getSequenceNum() + 100)
        return result


class Two(vantrel.node.ThreadedHostNode):
    """One input "in" and one output "out", and no work."""

    def __init__(self):
        super().__init__()
        self.input = self.createInput("in")
        self.output = self.createOutput("out")

    def run(self):
        pass
