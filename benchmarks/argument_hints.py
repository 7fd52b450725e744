"""What an argument hint costs a call that matches: MessageQueue.get(timeout).

A hinted function's method record calls the hinted dispatcher, which calls
pybind11's and looks at the error only when it failed. Both sides run the same
bound function, `queue.get(datetime.timedelta(0))` on an empty queue (a receive
that finds nothing and returns None), in alternating rounds: "hinted" with the
record as the module made it, "plain" with its record pointed straight at
pybind11's dispatcher (read from an unhinted function) for the round. The ratio
is hinted / plain seconds per call; 1.00 is no cost.

    .venv/bin/python benchmarks/argument_hints.py [--rounds N] [--inner N]
"""

import argparse
import ctypes
import datetime

import vantrel as v
from timing import alternate, medians, spread, timed


def dispatcher_slot(cls, name):
    """The ml_meth field of a method's method record (the builtin function inside the class's
    instance method: PyCFunctionObject.m_ml, then PyMethodDef's second field), as a ctypes cell."""
    function = cls.__dict__[name].__func__
    record = ctypes.c_void_p.from_address(id(function) + object.__basicsize__).value
    return ctypes.c_void_p.from_address(record + ctypes.sizeof(ctypes.c_void_p))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--inner", type=int, default=200_000)
    args = parser.parse_args()

    slot = dispatcher_slot(v.MessageQueue, "get")
    hinted = slot.value
    plain = dispatcher_slot(v.MessageQueue, "getSize").value
    assert hinted != plain, "MessageQueue.get has no hint in this build"

    queue = v.MessageQueue("bench")
    zero = datetime.timedelta(0)
    call = timed(lambda: queue.get(zero), args.inner)

    def with_hint():
        slot.value = hinted
        return call()

    def without_hint():
        slot.value = plain
        try:
            return call()
        finally:
            slot.value = hinted

    pairs = alternate(with_hint, without_hint, args.rounds)
    ours, theirs = medians(pairs)
    print(f"get(timedelta(0)) on an empty queue: hinted {ours * 1e9:.0f} ns, plain {theirs * 1e9:.0f} ns per call")
    print(f"ratio hinted / plain: {spread([a / b for a, b in pairs])}")


if __name__ == "__main__":
    main()
