import datetime
import gc
import sys
import threading
import time

import pytest
import vantrel as v

MQ = v.MessageQueue
ms = lambda n: datetime.timedelta(milliseconds=n)  # noqa: E731


def msg(seq=0):
    b = v.Buffer()
    b.setSequenceNum(seq)
    return b


def seqs(messages):
    return [m.getSequenceNum() for m in messages]


@pytest.mark.parametrize(
    "args, kwargs, expected",
    [
        ((), {}, ("", 16, True)),
        (("q",), {}, ("q", 16, True)),
        ((), {"name": "q"}, ("q", 16, True)),
        (("q", 4, False), {}, ("q", 4, False)),
        ((), {"maxSize": 2}, ("", 2, True)),
    ],
)
def test_constructors(args, kwargs, expected):
    q = MQ(*args, **kwargs)
    assert (q.getName(), q.getMaxSize(), q.getBlocking()) == expected


def test_class_and_exception():
    assert issubclass(MQ.QueueException, Exception)
    assert MQ.QueueException.__module__ == "MessageQueue"
    assert MQ.QueueException.__name__ == "QueueException"


def test_forwarders():
    q = MQ("a", 2)
    q.setName("b")
    q.setBlocking(False)
    q.setMaxSize(3)
    assert (q.getName(), q.getBlocking(), q.getMaxSize(), q.getSize()) == ("b", False, 3, 0)
    assert q.isFull() == 0 and type(q.isFull()) is int
    for i in range(3):
        q.send(msg(i))
    assert q.isFull() == 1 and type(q.isFull()) is int
    assert not q.isClosed()


def test_front_has_tryget_and_fifo():
    q = MQ()
    assert q.has() is False and q.tryGet() is None and q.front() is None
    for i in range(3):
        q.send(msg(i))
    first = q.front()
    assert q.front() is first and q.getSize() == 3
    assert q.has() is True
    assert q.tryGet() is first and q.getSize() == 2
    assert seqs(q.tryGetAll()) == [1, 2]
    assert q.tryGetAll() == [] and q.getSize() == 0


def test_received_messages_keep_their_class():
    q = MQ()
    frame = v.ImgFrame()
    q.send(frame)
    q.send(v.GateControl.closeGate())
    assert q.get() is frame
    assert type(q.get()) is v.GateControl


@pytest.mark.timeout(10)
@pytest.mark.parametrize("timeout", [ms(0), datetime.timedelta(microseconds=999), 0.0])
def test_get_with_zero_timeout_polls_once(timeout):
    q = MQ()
    # A wait shows in every poll, a loaded machine's pause of this thread in some: the quickest of a few counts.
    took = []
    for _ in range(5):
        start = time.monotonic()
        assert q.get(timeout) is None
        took.append(time.monotonic() - start)
    assert min(took) < 0.05
    q.send(msg(3))
    assert q.get(timeout).getSequenceNum() == 3


@pytest.mark.timeout(10)
@pytest.mark.parametrize("timeout", [ms(250), 0.25])
def test_get_times_out(timeout):
    q = MQ()
    start = time.monotonic()
    assert q.get(timeout) is None
    assert 0.25 <= time.monotonic() - start < 1.0


@pytest.mark.parametrize("bad", [1, "1", None])
def test_integer_timeout_is_refused(bad):
    with pytest.raises(TypeError, match="incompatible function arguments"):
        MQ().get(bad)


@pytest.mark.timeout(10)
@pytest.mark.parametrize("timeout", [1e300, -1e300, float("nan")])
@pytest.mark.parametrize(
    "call",
    [
        lambda q, t: q.get(t),
        lambda q, t: q.send(v.Buffer(), t),
        lambda q, t: v.MessageQueue.waitAny([q], t),
        lambda q, t: v.MessageQueue.getAny({"q": q}, t),
    ],
    ids=["get", "send", "waitAny", "getAny"],
)
def test_timeout_beyond_a_millisecond_count_is_refused(call, timeout):
    """Not wrapped around into a short (or negative) wait."""
    with pytest.raises(OverflowError):
        call(v.MessageQueue("q", 1), timeout)


@pytest.mark.timeout(20)
@pytest.mark.parametrize("timeout", [datetime.timedelta.max, 9e15], ids=["timedelta.max", "float"])
@pytest.mark.parametrize(
    ("call", "full", "release", "returned"),
    [
        (lambda q, t: q.get(t), False, lambda q: q.send(msg(4)), lambda r: r is not None and r.getSequenceNum() == 4),
        (lambda q, t: q.send(msg(), t), True, lambda q: q.tryGet(), lambda r: r is True),
        (lambda q, t: v.MessageQueue.waitAny([q], t), False, lambda q: q.send(msg(4)), lambda r: r is True),
        (lambda q, t: v.MessageQueue.getAny({"q": q}, t), False, lambda q: q.send(msg(4)), lambda r: list(r) == ["q"]),
    ],
    ids=["get", "send", "waitAny", "getAny"],
)
def test_timeout_beyond_the_clock_waits_until_the_call_completes(call, full, release, returned, timeout):
    """Milliseconds that fit their count but not the steady clock's nanoseconds never end the wait at once."""
    q = v.MessageQueue("q", 1)
    if full:
        q.send(msg())
    threading.Timer(0.3, release, (q,)).start()
    assert returned(call(q, timeout))


@pytest.mark.timeout(10)
def test_blocking_get_receives_from_another_thread():
    q = MQ()
    threading.Timer(0.1, lambda: q.send(msg(5))).start()
    assert q.get().getSequenceNum() == 5


@pytest.mark.timeout(10)
def test_get_all_waits_for_one_message():
    q = MQ()
    threading.Timer(0.25, lambda: q.send(msg(8))).start()
    assert seqs(q.getAll()) == [8]


@pytest.mark.timeout(10)
def test_blocking_send_waits_for_space_and_times_out():
    q = MQ("q", 1, True)
    q.send(msg(0))
    assert q.trySend(msg(1)) is False
    start = time.monotonic()
    assert q.send(msg(1), ms(300)) is False
    assert 0.3 <= time.monotonic() - start < 1.5
    threading.Timer(0.1, q.tryGet).start()
    assert q.send(msg(2), datetime.timedelta(seconds=5)) is True
    assert q.get().getSequenceNum() == 2


@pytest.mark.timeout(10)
def test_blocked_send_released_by_a_consumer():
    q = MQ("q", 1, True)
    q.send(msg(0))
    done = threading.Event()

    def sender():
        q.send(msg(1))
        done.set()

    t = threading.Thread(target=sender)
    t.start()
    assert not done.wait(0.2)
    assert q.get().getSequenceNum() == 0
    assert done.wait(5)
    t.join()
    assert q.get().getSequenceNum() == 1


def test_non_blocking_queue_drops_oldest():
    q = MQ("q", 3, False)
    for i in range(10):
        assert q.trySend(msg(i)) is True
    q.send(msg(10))
    assert q.send(msg(11), ms(0)) is True
    assert seqs(q.tryGetAll()) == [9, 10, 11]


def test_dropped_messages_are_released():
    class Tracked(v.Buffer):
        pass

    q = MQ("q", 1, False)
    first = Tracked()
    import weakref

    ref = weakref.ref(first)
    q.send(first)
    del first
    q.send(msg(1))
    gc.collect()
    assert ref() is None


def test_closed_queue_raises_on_every_receive_but_forwarders_work():
    q = MQ()
    q.send(msg(1))
    q.close()
    q.close()  # twice is harmless
    receives = [q.has, q.tryGet, q.front, q.get, lambda: q.get(ms(10)), q.tryGetAll, q.getAll]
    for receive in receives:
        with pytest.raises(MQ.QueueException, match="^MessageQueue was closed$"):
            receive()
    assert q.isClosed() and q.getSize() == 1 and q.getName() == ""
    for send in (lambda: q.send(msg()), lambda: q.send(msg(), ms(10)), lambda: q.trySend(msg())):
        with pytest.raises(MQ.QueueException, match="MessageQueue was closed"):
            send()


@pytest.mark.timeout(10)
@pytest.mark.parametrize("blocked", ["get", "get_timeout", "getAll", "send"])
def test_close_wakes_a_blocked_thread(blocked):
    q = MQ("q", 1, True)
    if blocked == "send":
        q.send(msg())
    calls = {
        "get": q.get,
        "get_timeout": lambda: q.get(datetime.timedelta(seconds=30)),
        "getAll": q.getAll,
        "send": lambda: q.send(msg()),
    }
    errors = []

    def run():
        try:
            calls[blocked]()
        except MQ.QueueException as e:
            errors.append((time.monotonic(), str(e)))

    t = threading.Thread(target=run)
    t.start()
    time.sleep(0.2)
    closed_at = time.monotonic()
    q.close()
    t.join(5)
    assert not t.is_alive()
    assert errors and errors[0][1] == "MessageQueue was closed"
    assert errors[0][0] - closed_at < 0.5


def test_none_message_is_refused():
    q = MQ()
    for send in (lambda: q.send(None), lambda: q.send(None, ms(1)), lambda: q.trySend(None)):
        with pytest.raises(TypeError, match="incompatible function arguments"):
            send()
    assert q.getSize() == 0


@pytest.mark.timeout(10)
def test_wait_any():
    a, b = MQ("a"), MQ("b")
    start = time.monotonic()
    assert MQ.waitAny([]) is False
    assert MQ.waitAny([], datetime.timedelta(seconds=5)) is False
    assert time.monotonic() - start < 2.5  # not the 5 s asked for, however late this thread runs
    assert MQ.waitAny([a, b], ms(150)) is False
    threading.Timer(0.1, lambda: b.send(msg())).start()
    assert MQ.waitAny([a, b]) is True
    assert MQ.waitAny((a, b), 0.0) is True  # any sequence
    a.close()
    b.close()
    start = time.monotonic()
    assert MQ.waitAny([a, b]) is False
    assert MQ.waitAny([a, b], datetime.timedelta(seconds=5)) is False
    assert time.monotonic() - start < 2.5  # not the 5 s asked for, however late this thread runs


@pytest.mark.timeout(10)
def test_get_any():
    a, b = MQ("a"), MQ("b")
    assert MQ.getAny({}) == {}
    assert MQ.getAny({"a": a, "b": b}, ms(100)) == {}
    b.send(msg(4))
    got = MQ.getAny({"a": a, "b": b})
    assert list(got) == ["b"] and got["b"].getSequenceNum() == 4
    threading.Timer(0.1, lambda: a.send(msg(5))).start()
    assert MQ.getAny({"a": a, "b": b})["a"].getSequenceNum() == 5
    a.send(msg(6))
    b.send(msg(7))
    both = MQ.getAny({"x": a, "y": b}, ms(0))
    assert {k: m.getSequenceNum() for k, m in both.items()} == {"x": 6, "y": 7}
    a.close()
    b.close()
    assert MQ.getAny({"a": a, "b": b}) == {}
    assert MQ.getAny({"a": a}, datetime.timedelta(seconds=5)) == {}


@pytest.mark.timeout(10)
def test_multi_waits_return_when_the_last_queue_closes():
    a, b = MQ("a"), MQ("b")
    a.close()
    threading.Timer(0.2, b.close).start()
    assert MQ.getAny({"a": a, "b": b}) == {}


@pytest.mark.parametrize(
    "call",
    [
        lambda q: MQ.waitAny([q, None]),
        lambda q: MQ.waitAny([None], ms(10)),
        lambda q: MQ.getAny({"a": None}),
        lambda q: MQ.getAny({"a": q, "b": None}, ms(10)),
    ],
)
def test_multi_waits_refuse_none(call):
    with pytest.raises(ValueError, match="^Queues must not contain None$"):
        call(MQ())


@pytest.mark.timeout(60)
@pytest.mark.parametrize("blocking", [True, False])
def test_threads_exchange_messages_in_order(blocking):
    q = MQ("q", 8, blocking)
    count = 3000
    received = []

    def consumer():
        while not received or received[-1] != count - 1:
            m = q.get(datetime.timedelta(seconds=5))
            if m is None:
                return
            received.append(m.getSequenceNum())

    t = threading.Thread(target=consumer)
    t.start()
    for i in range(count):
        q.send(msg(i))
    t.join()
    if blocking:
        assert received == list(range(count))
    else:  # drops allowed: the order is kept and the newest message arrives
        assert received == sorted(set(received)) and received[-1] == count - 1


@pytest.mark.timeout(60)
def test_no_reference_leak_over_many_sends_and_gets():
    q = MQ("q", 4)
    m = msg()
    q.send(m)
    q.get()
    base = sys.getrefcount(m)
    for _ in range(2000):
        q.send(m)
        assert q.get() is m
        q.send(m, ms(10))
        q.trySend(m)
        q.tryGetAll()
    assert sys.getrefcount(m) == base
    gc.collect()
    import tracemalloc

    tracemalloc.start()
    for _ in range(500):
        q.send(msg())
        q.get()
    before = tracemalloc.take_snapshot()
    for _ in range(5000):
        q.send(msg())
        q.get()
    gc.collect()
    after = tracemalloc.take_snapshot()
    tracemalloc.stop()
    growth = sum(s.size_diff for s in after.compare_to(before, "filename"))
    assert growth < 100_000
