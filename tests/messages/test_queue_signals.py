# Ctrl-C and other raising signal handlers during blocking queue calls. Each
# case runs in a fresh interpreter with a timeout, so a hang fails one test.
import json

import pytest

BLOCKED_CALLS = {
    "get": "q.get()",
    "get_timeout": "q.get(datetime.timedelta(seconds=60))",
    "getAll": "q.getAll()",
    "send": "full.send(v.Buffer())",
    "send_timeout": "full.send(v.Buffer(), datetime.timedelta(seconds=60))",
    "waitAny": "v.MessageQueue.waitAny([q, other])",
    "waitAny_timeout": "v.MessageQueue.waitAny([q, other], datetime.timedelta(seconds=60))",
    "getAny": "v.MessageQueue.getAny({'a': q, 'b': other})",
    "getAny_timeout": "v.MessageQueue.getAny({'a': q}, datetime.timedelta(seconds=60))",
}


@pytest.mark.timeout(60)
@pytest.mark.parametrize("call", list(BLOCKED_CALLS))
def test_ctrl_c_interrupts_a_blocked_call(ctrl_c_run, call):
    setup = """
        import datetime
        q, other = v.MessageQueue("q"), v.MessageQueue("other")
        full = v.MessageQueue("full", 1, True)
        full.send(v.Buffer())
    """
    report = ctrl_c_run(BLOCKED_CALLS[call], setup=setup, after='report["full"] = full.getSize()', timeout=30)
    assert report["outcome"] == "interrupted"
    assert 0.25 <= report["elapsed"] < 2.0  # within about one slice of the signal
    assert report["full"] == 1  # an interrupted send put nothing in


@pytest.mark.timeout(60)
def test_message_arriving_with_a_raising_signal_is_not_lost(python_run):
    code = """
        import json, os, signal, threading, time
        import vantrel as v

        class Stop(Exception):
            pass

        def handler(signum, frame):
            raise Stop()

        signal.signal(signal.SIGUSR1, handler)
        q = v.MessageQueue("q")
        kept = 0
        for i in range(20):
            m = v.Buffer()
            m.setSequenceNum(i)

            started = threading.Event()

            def deliver():
                # Signal only once the main thread is past Thread.start, so the
                # handler cannot fire inside start() on a loaded machine.
                started.wait()
                time.sleep(0.05)
                os.kill(os.getpid(), signal.SIGUSR1)  # the handler is due before the message lands
                q.send(m)

            t = threading.Thread(target=deliver)
            t.start()
            started.set()
            try:
                got = q.get()
                # The handler may run only after the take (a signal arriving late):
                # then the message was returned, so nothing is lost either.
                kept += got.getSequenceNum() == i
            except Stop:
                t.join()
                back = q.get()
                kept += back.getSequenceNum() == i
            t.join()
        print(json.dumps({"kept": kept, "left": q.getSize()}))
    """
    result = python_run(code, timeout=50)
    assert result.returncode == 0, result.stderr
    assert json.loads(result.stdout) == {"kept": 20, "left": 0}


@pytest.mark.timeout(60)
def test_ctrl_c_in_a_blocked_get_leaves_other_threads_running(ctrl_c_run):
    setup = """
        q = v.MessageQueue("q")
        ticks = []
        stop = threading.Event()

        def ticker():
            while not stop.is_set():
                ticks.append(1)
                time.sleep(0.01)

        t = threading.Thread(target=ticker)
        t.start()
    """
    after = """
        stop.set()
        t.join()
        report["ticks"] = len(ticks)
    """
    report = ctrl_c_run("q.get()", setup=setup, after=after, delay=0.5, timeout=30)
    assert report["outcome"] == "interrupted"
    assert report["ticks"] >= 10  # the waiting thread did not hold the interpreter lock


@pytest.mark.timeout(120)
@pytest.mark.parametrize("delay", [0.0, 0.05, 0.15])
def test_interpreter_exits_cleanly_with_daemon_threads_blocked_in_queues(python_run, delay):
    # Daemon threads still waiting at exit must not take the process down, nor
    # may queues that still hold callbacks and Python subclass messages.
    code = f"""
        import threading, time
        import vantrel as v

        class Note(v.Buffer):
            pass

        q = v.MessageQueue("q")
        q.addCallback(lambda m: None)
        q.send(Note())
        group = v.MessageGroup()
        group["n"] = Note()
        idle = v.MessageQueue("idle")
        full = v.MessageQueue("full", 1)
        full.send(v.Buffer())
        for target in (idle.get, idle.getAll, lambda: full.send(Note()),
                       lambda: v.MessageQueue.getAny({{"a": idle}}), lambda: v.MessageQueue.waitAny([idle])):
            threading.Thread(target=target, daemon=True).start()
        time.sleep({delay})
        print("done")
    """
    for _ in range(3):
        result = python_run(code, timeout=30)
        assert result.returncode == 0, result.stderr
        assert result.stdout.strip() == "done"
