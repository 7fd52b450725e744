"""One pipeline and its nodes used from several threads at once: building,
linking, reading the graph and configuring nodes race without a crash, and
the graph ends consistent."""

import vantrel
from support import Two


def test_graph_built_and_read_from_several_threads(host_pipeline, hammer):
    created, spares, removed = [], [], []

    def create():
        created.append(host_pipeline.create(Two))
        spares.append(host_pipeline.create(Two))

    def link():
        if len(created) >= 2:
            a, b = created[-1], created[-2]
            a.output.link(b.input)
            b.input.isConnected()
            a.output.unlink(b.input)

    def read():
        nodes = host_pipeline.getAllNodes()
        for node in nodes[:5]:
            node.getName()
            node.id  # noqa: B018 (the read itself is what the test checks)
        host_pipeline.getConnections()
        host_pipeline.serializeToJson()

    def remove():
        if spares:
            node = spares.pop()
            host_pipeline.remove(node)
            removed.append(node.id)

    hammer(create, create, link, read, read, remove, seconds=0.2)
    ids = {node.id for node in host_pipeline.getAllNodes()}
    assert {node.id for node in created + spares} <= ids
    assert not ids & set(removed)


def test_one_node_configured_from_several_threads(host_pipeline, hammer):
    node = host_pipeline.create(Two)
    names = ("first", "a much longer name that does not fit in place " * 4)

    def write():
        for name in names:
            node.output.setName(name)
            node.input.setGroup(name)
            node.input.setWaitForMessage(False)
            node.input.setReusePreviousMessage(True)
            node.input.setPossibleDatatypes([(vantrel.DatatypeEnum.Buffer, True)])
            node.output.setPossibleDatatypes([(vantrel.DatatypeEnum.Buffer, True)])

    def read():
        assert node.output.getName() in names + ("out",)
        assert node.input.getGroup() in names + ("",)
        node.input.getWaitForMessage()
        node.input.getReusePreviousMessage()
        node.input.getPossibleDatatypes()
        node.output.getPossibleDatatypes()

    hammer(write, write, read, read)
    assert (node.output.getName(), node.input.getGroup()) == (names[-1], names[-1])
    assert (node.input.getWaitForMessage(), node.input.getReusePreviousMessage()) == (False, True)


def test_queues_of_a_running_pipeline_used_from_several_threads(host_pipeline, hammer):
    node = host_pipeline.create(Two)
    queue = node.output.createOutputQueue(4, False)
    sender = node.input.createInputQueue(4, False)
    host_pipeline.start()

    def send():
        message = vantrel.Buffer()
        message.setSequenceNum(5)
        node.output.send(message)
        sender.send(vantrel.Buffer())

    def receive():
        message = queue.tryGet()
        assert message is None or message.getSequenceNum() == 5

    def state():
        host_pipeline.isRunning()
        host_pipeline.getAllNodes()

    hammer(send, send, receive, receive, state)
    host_pipeline.stop()
    assert not host_pipeline.isRunning()
