import functools
import gc
import threading
import weakref

import pytest
import vantrel as v

MQ = v.MessageQueue


class Recorder:
    def __init__(self):
        self.calls = []

    def on_message(self, message):
        self.calls.append(message)


def test_callbacks_of_each_arity_get_their_arguments():
    q = MQ("cam")
    got = {}
    q.addCallback(lambda: got.setdefault("none", []).append(()))
    q.addCallback(lambda m: got.setdefault("one", []).append(m))
    q.addCallback(lambda name, m: got.setdefault("two", []).append((name, m)))
    frame = v.ImgFrame()
    q.send(frame)
    assert got["none"] == [()]
    assert got["one"][0] is frame and type(got["one"][0]) is v.ImgFrame
    assert got["two"] == [("cam", frame)]


@pytest.mark.parametrize(
    "make, expected",
    [
        (lambda out: lambda: out.append(()), lambda name, m: ()),
        (lambda out: lambda m: out.append((m,)), lambda name, m: (m,)),
        (lambda out: lambda *args: out.append(args), lambda name, m: (m,)),
        (lambda out: lambda first, *rest: out.append((first,) + rest), lambda name, m: (name, m)),
        (lambda out: lambda a=1, b=2: out.append((a, b)), lambda name, m: (name, m)),
        (lambda out: functools.partial(lambda bound, m: out.append((m,)), 0), lambda name, m: (m,)),
    ],
    ids=["none", "one", "star-args", "one-and-star-args", "two-defaults", "partial"],
)
def test_the_parameter_count_alone_decides_the_arguments(make, expected):
    q = MQ("named")
    out = []
    q.addCallback(make(out))
    m = v.Buffer()
    q.send(m)
    assert out == [expected("named", m)]


def test_bound_method_counts_without_self():
    r = Recorder()
    q = MQ()
    q.addCallback(r.on_message)
    m = v.Buffer()
    q.send(m)
    assert r.calls == [m]


@pytest.mark.parametrize("callback", [lambda a, b, c: None, lambda a, b, c=1: None, lambda a, b, *, c: None])
def test_three_parameters_are_refused_without_using_an_id(callback):
    q = MQ()
    first = q.addCallback(lambda: None)
    with pytest.raises(ValueError, match="^Callback must take either zero, one or two arguments$"):
        q.addCallback(callback)
    assert q.addCallback(lambda: None) == first + 1


def test_not_callable_and_uninspectable():
    q = MQ()
    with pytest.raises(TypeError, match="incompatible function arguments"):
        q.addCallback(5)
    with pytest.raises(TypeError, match="incompatible function arguments"):
        q.removeCallback("1")
    with pytest.raises(ValueError, match="no signature found"):
        q.addCallback(ArithmeticError)  # callable, but inspect cannot read its signature


def test_remove_callback():
    q = MQ()
    calls = []
    cid = q.addCallback(lambda m: calls.append(m))
    q.send(v.Buffer())
    assert q.removeCallback(cid) is True
    assert q.removeCallback(cid) is False
    assert q.removeCallback(12345) is False
    q.send(v.Buffer())
    assert len(calls) == 1


def test_removed_callback_is_released():
    class Target:
        def __call__(self, message):
            pass

    target = Target()
    ref = weakref.ref(target)
    q = MQ()
    cid = q.addCallback(target)
    del target
    gc.collect()
    assert ref() is not None
    q.removeCallback(cid)
    gc.collect()
    assert ref() is None


def test_callbacks_released_with_their_queue():
    class Target:
        def __call__(self):
            pass

    target = Target()
    ref = weakref.ref(target)
    q = MQ()
    q.addCallback(target)
    del target, q
    gc.collect()
    assert ref() is None


@pytest.mark.timeout(30)
def test_callbacks_run_on_the_python_sending_thread():
    q = MQ("q", 4, False)
    idents = []
    q.addCallback(lambda m: idents.append(threading.get_ident()))
    sender_ident = []

    def send():
        sender_ident.append(threading.get_ident())
        for _ in range(3):
            q.send(v.Buffer())
        q.trySend(v.Buffer())

    t = threading.Thread(target=send)
    t.start()
    t.join()
    assert idents == sender_ident * 4


@pytest.mark.timeout(30)
def test_callbacks_run_on_a_native_sending_thread(hooks):
    q = MQ("native", 4, False)
    seen = []
    q.addCallback(lambda name, m: seen.append((name, threading.get_ident(), m)))
    m = v.Buffer()
    ident = hooks.send_on_thread(q, m, 3)
    assert ident != threading.get_ident()
    assert seen == [("native", ident, m)] * 3


@pytest.mark.timeout(30)
def test_callback_may_use_the_queue_and_other_threads_run_meanwhile(hooks):
    q = MQ("q", 4, False)
    sizes = []
    q.addCallback(lambda m: sizes.append(q.getSize()))
    q.addCallback(lambda m: q.tryGet())
    hooks.send_on_thread(q, v.Buffer(), 2)
    assert sizes == [1, 1]
    assert q.getSize() == 0


@pytest.mark.timeout(30)
def test_raising_callback_is_contained_and_stays_registered(hooks, capfd):
    q = MQ("loud", 4, False)
    calls = []

    def bad(m):
        calls.append(m)
        raise ZeroDivisionError("callback failed on purpose")

    later = []
    q.addCallback(bad)
    q.addCallback(lambda: later.append(1))
    q.send(v.Buffer())  # from Python
    hooks.send_on_thread(q, v.Buffer(), 1)  # from a native thread
    assert len(calls) == 2 and later == [1, 1]
    assert q.getSize() == 2
    err = capfd.readouterr().err
    assert "loud" in err and "ZeroDivisionError: callback failed on purpose" in err


@pytest.mark.timeout(30)
def test_a_callback_failing_on_every_message_is_logged_once_then_counted(capfd):
    q = MQ("noisy", 4, False)

    def bad(m):
        raise ZeroDivisionError("every time")

    callback = q.addCallback(bad)
    for _ in range(300):
        q.send(v.Buffer())
    q.removeCallback(callback)
    err = capfd.readouterr().err
    assert err.count("Callback 0 of queue 'noisy' failed: ZeroDivisionError: every time") == 1
    assert err.count("): bad") == 1  # the traceback, once
    assert "more times (latest: ZeroDivisionError: every time)" in err
    assert sum("noisy" in line for line in err.splitlines()) <= 3  # the first, then at most a count a second


@pytest.mark.timeout(30)
def test_callback_gets_python_subclass_instance(hooks):
    class Note(v.Buffer):
        pass

    q = MQ()
    got = []
    q.addCallback(got.append)
    note = Note()
    note.text = "hi"
    hooks.send_on_thread(q, note, 1)
    assert got[0] is note and got[0].text == "hi"


@pytest.mark.timeout(60)
def test_registration_races_with_native_senders(hooks):
    q = MQ("q", 2, False)
    stop = threading.Event()

    def churn():
        while not stop.is_set():
            cid = q.addCallback(lambda m: None)
            q.removeCallback(cid)

    threads = [threading.Thread(target=churn) for _ in range(2)]
    for t in threads:
        t.start()
    for _ in range(20):
        hooks.send_on_thread(q, v.Buffer(), 50)
    stop.set()
    for t in threads:
        t.join()
    assert q.getSize() == 2
