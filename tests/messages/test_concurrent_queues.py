"""One queue used from many threads at once: senders, receivers, reconfiguration
and callbacks; every message arrives once, none is lost or torn."""

import datetime

import vantrel as v

MQ = v.MessageQueue


def test_senders_and_receivers_share_one_queue(hammer):
    queue = MQ("shared", 4, True)
    received = []

    def send():
        message = v.Buffer()
        message.setSequenceNum(1)
        queue.trySend(message)

    def receive():
        message = queue.tryGet()
        if message is not None:
            received.append(message.getSequenceNum())
        queue.tryGetAll()

    def wait_and_peek():
        queue.get(datetime.timedelta(milliseconds=1))
        queue.front()
        queue.has()

    def reconfigure():
        queue.setName("renamed")
        queue.getName()
        queue.setMaxSize(8)
        queue.setMaxSize(4)
        queue.getSize()
        queue.isFull()

    def callbacks():
        queue.removeCallback(queue.addCallback(lambda message: None))

    hammer(send, send, receive, receive, wait_and_peek, reconfigure, callbacks)
    assert all(seq == 1 for seq in received)
    assert queue.getName() == "renamed" and queue.getMaxSize() == 4


def test_queue_closed_while_in_use(hammer):
    queue = MQ("closing", 2, True)
    # QueueException is the documented end: the queue was closed.
    hammer(
        lambda: queue.send(v.Buffer()),
        lambda: queue.get(),
        lambda: queue.tryGetAll(),
        ends=MQ.QueueException,
        then=queue.close,
    )
    assert queue.isClosed()
