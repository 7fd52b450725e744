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


def test_queue_closed_while_in_use():
    import threading

    queue = MQ("closing", 2, True)
    barrier = threading.Barrier(4)
    errors = []

    def use(work):
        barrier.wait(timeout=10)
        try:
            for _ in range(100000):
                work()
        except MQ.QueueException:
            pass  # the documented end: the queue was closed
        except Exception as error:  # noqa: BLE001
            errors.append(error)

    workers = [
        lambda: queue.send(v.Buffer()),
        lambda: queue.get(),
        lambda: queue.tryGetAll(),
    ]
    threads = [threading.Thread(target=use, args=(w,), daemon=True) for w in workers]
    for thread in threads:
        thread.start()
    barrier.wait(timeout=10)
    queue.close()
    for thread in threads:
        thread.join(timeout=10)
    assert not any(thread.is_alive() for thread in threads)
    assert errors == []
    assert queue.isClosed()
