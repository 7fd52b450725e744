"""Message base types used from several threads at once: no crash, no torn state."""

import collections
import datetime
import itertools

import numpy as np
import vantrel as v


def test_buffer_data_replaced_while_read(hammer):
    buffer = v.Buffer()
    small, large = bytes(range(16)), bytes(range(256)) * 64
    buffer.setData(small)

    def write():
        buffer.setData(small)
        buffer.setData(np.frombuffer(large, np.uint8))

    def read():
        data = buffer.getData()
        # Either whole payload, never a mix or freed bytes.
        assert data.tobytes() in (small, large)

    hammer(write, write, read, read, read)
    assert buffer.getData().tobytes() == large


def test_buffer_metadata_set_while_read(hammer):
    buffer = v.Buffer()
    other = v.Buffer()
    other.setSequenceNum(7)
    other.setTimestampSystem(datetime.datetime(2026, 1, 1))

    def write():
        buffer.setSequenceNum(3)
        buffer.setTimestampSystem(None)
        buffer.setBufferMetadataFrom(other)

    def read():
        assert buffer.getSequenceNum() in (0, 3, 7)
        buffer.getTimestampSystem()
        repr(buffer)

    hammer(write, write, read, read)
    # Each writer ends by copying `other`: its number and time, together.
    assert (buffer.getSequenceNum(), buffer.getTimestampSystem()) == (7, other.getTimestampSystem())


def test_message_group_changed_while_iterated(hammer):
    group = v.MessageGroup()
    messages = [v.Buffer() for _ in range(8)]

    def write():
        for i, message in enumerate(messages):
            group[f"m{i}"] = message
            message.setTimestampDevice(datetime.timedelta(microseconds=i))

    def read():
        names = [name for name, _ in group]
        assert names == sorted(names)
        group.getIntervalNs()
        group.getMessageNames()
        repr(group)

    hammer(write, write, read, read, read)
    assert [name for name, _ in group] == [f"m{i}" for i in range(8)]
    assert all(group[f"m{i}"] is messages[i] for i in range(8))


def test_one_group_iterator_advanced_from_several_threads(hammer):
    group = v.MessageGroup()
    for i in range(200):
        group[f"{i:03}"] = v.Buffer()
    iterator = iter(group)
    seen = []

    def advance():
        entry = next(iterator, None)
        if entry is not None:
            seen.append(entry[0])

    hammer(advance, advance, advance, seconds=0.1)
    # Every name once: the iterator's position is never torn.
    assert sorted(seen) == [f"{i:03}" for i in range(200)]


def test_map_data_frame_replaced_while_read(hammer):
    data = v.MapData()
    a, b = v.ImgFrame(), v.ImgFrame()
    a.setCvFrame(np.zeros((4, 6), np.uint8), v.ImgFrame.Type.GRAY8)
    b.setCvFrame(np.ones((8, 2), np.uint8), v.ImgFrame.Type.GRAY8)
    data.map = a

    def write():
        data.map = a
        data.map = b

    def read():
        assert data.map.getCvFrame().shape in ((4, 6), (8, 2))

    hammer(write, write, read, read)
    assert data.map.getCvFrame().shape == (8, 2)


def test_messages_handed_between_threads_come_back_as_the_objects_sent(hammer):
    # Producers make new messages while their consumers take and free the ones
    # made before: each message taken is the very object its producer sent,
    # never another's and never a wrapper left over from a freed one.
    workers = []
    for _ in range(3):
        queue = v.MessageQueue("pair", 4, True)
        sent = collections.deque()
        made = itertools.count()

        def produce(queue=queue, sent=sent, made=made):
            message = v.Buffer()
            message.setSequenceNum(next(made))
            sent.append(message)
            if not queue.trySend(message):
                sent.pop()

        def consume(queue=queue, sent=sent):
            taken = queue.tryGet()
            if taken is not None:
                expected = sent.popleft()
                assert taken is expected
                assert taken.getSequenceNum() == expected.getSequenceNum()

        workers += [produce, consume]
    hammer(*workers)
