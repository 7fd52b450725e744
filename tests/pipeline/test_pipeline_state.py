import gc
import time

import pytest
import vantrel
from support import wait_until

NS = vantrel.NodeState
MAX64 = 2**64 - 1


def test_record_defaults():
    t = NS.Timing()
    assert t.fps == 0.0 and not t.isValid()
    s = t.durationStats
    assert (s.minMicros, s.maxMicros, s.minMicrosRecent, s.averageMicrosRecent) == (MAX64, 0, MAX64, 0)
    i = NS.InputQueueState()
    assert i.state == NS.InputQueueState.State.IDLE and i.numQueued == 0 and not i.isValid()
    assert (i.queueStats.maxQueued, i.queueStats.medianQueuedRecent) == (0, 0)
    assert NS.OutputQueueState().state == NS.OutputQueueState.State.IDLE
    n = NS()
    assert n.state == NS.State.IDLE
    assert (n.events, n.inputStates, n.outputStates, n.otherTimings) == ([], {}, {}, {})
    assert not (n.inputsGetTiming.isValid() or n.outputsSendTiming.isValid() or n.mainLoopTiming.isValid())
    e = NS.DurationEvent()
    assert e.durationUs == 0 and e.startEvent.nodeId == -1


@pytest.mark.parametrize("low, high, valid", [(5, 5, True), (6, 5, False), (0, MAX64, True)])
def test_timing_validity(low, high, valid):
    t = NS.Timing()
    t.durationStats.minMicros = low
    t.durationStats.maxMicros = high
    assert t.isValid() is valid


@pytest.mark.parametrize(
    "member, value",
    [
        (NS.State.SENDING_OUTPUTS, 3),
        (NS.State.PROCESSING, 2),
        (NS.OutputQueueState.State.SENDING, 1),
        (NS.InputQueueState.State.BLOCKED, 2),
        (vantrel.DeviceState.FAILED, 3),
        (vantrel.DeviceState.DISCONNECTED, 1),
    ],
)
def test_state_enumerations(member, value):
    assert int(member) == value and type(member)(value) == member


def test_record_attributes_are_views_into_their_owner():
    n = NS()
    view = n.mainLoopTiming
    view.fps = 30.0
    assert n.mainLoopTiming.fps == 30.0
    n.mainLoopTiming = NS.Timing()
    assert view.fps == 0.0
    del n
    gc.collect()
    assert view.fps == 0.0  # the view keeps its owner alive


def test_container_attributes_are_new_containers_of_views():
    state = vantrel.PipelineState()
    assert state.configSequenceNum == 0 and state.nodeStates == {}
    nodes = state.nodeStates
    nodes[7] = NS()
    assert 7 not in state.nodeStates
    state.nodeStates = {7: NS()}
    assert state.nodeStates is not state.nodeStates
    element = state.nodeStates[7]
    element.state = NS.State.PROCESSING
    assert state.nodeStates[7].state == NS.State.PROCESSING
    # An element taken before the container is assigned anew stays valid.
    state.nodeStates = {}
    assert element.state == NS.State.PROCESSING
    element.state = NS.State.IDLE


def test_list_and_map_fields_of_node_state():
    n = NS()
    event = NS.DurationEvent()
    event.durationUs = 12
    n.events = [event]
    taken = n.events[0]
    taken.durationUs = 13
    assert n.events[0].durationUs == 13
    n.events = []
    assert taken.durationUs == 13
    n.inputStates = {"in": NS.InputQueueState()}
    n.inputStates["in"].numQueued = 4
    assert n.inputStates["in"].numQueued == 4
    n.otherTimings = {"x": NS.Timing()}
    assert list(n.otherTimings) == ["x"]
    for field, value in [("events", "no"), ("inputStates", [1]), ("otherTimings", {1: NS.Timing()})]:
        with pytest.raises(TypeError):
            setattr(n, field, value)
    with pytest.raises(TypeError):
        event.durationUs = -1


def test_pipeline_state_message():
    class Mine(vantrel.PipelineState):
        pass

    state = Mine()
    assert state.getDatatype() == vantrel.DatatypeEnum.PipelineState
    state.nodeStates = {1: NS()}
    document = state.toJson()
    assert document["configSequenceNum"] == 0 and "1" in document["nodeStates"]
    assert "PipelineState" in repr(state)


class Busy(vantrel.node.ThreadedHostNode):
    def __init__(self):
        super().__init__()
        self.output = self.createOutput("values")

    def run(self):
        while self.mainLoop():
            with self.blockEvent(vantrel.PipelineEvent.Type.CUSTOM, "step"):
                time.sleep(0.002)


@pytest.fixture
def running(host_pipeline):
    host_pipeline.enablePipelineDebugging()
    node = host_pipeline.create(Busy)
    host_pipeline.start()

    def reported():  # from the node's first rounds on, whenever its thread gets to run them
        state = host_pipeline.getPipelineState().nodes().summary().nodeStates.get(node.id)
        return state is not None and state.mainLoopTiming.isValid() and "step" in state.otherTimings

    assert wait_until(reported, timeout=20)
    return host_pipeline, node


def test_state_api_handles(running):
    pipeline, node = running
    api = pipeline.getPipelineState()
    assert isinstance(api, vantrel.PipelineStateApi)
    for cls in (vantrel.PipelineStateApi, vantrel.NodesStateApi, vantrel.NodeStateApi):
        with pytest.raises(TypeError):
            cls()
    assert isinstance(api.nodes(), vantrel.NodesStateApi)
    assert isinstance(api.nodes([]), vantrel.NodesStateApi)
    assert isinstance(api.nodes(node.id), vantrel.NodeStateApi)


@pytest.mark.timeout(30)
def test_state_api_queries(running):
    pipeline, node = running
    api = pipeline.getPipelineState()
    summary = api.nodes().summary()
    assert isinstance(summary, vantrel.PipelineState)
    state = summary.nodeStates[node.id]
    assert state.mainLoopTiming.isValid()
    assert state.otherTimings["step"].isValid()
    assert state.events == []
    one = api.nodes(node.id)
    assert one.detailed().events
    assert one.events()
    assert "step" in one.otherTimings()
    assert one.otherTimings("step").isValid()
    assert list(one.otherTimings(["step", "missing"])) == ["step"]
    assert isinstance(one.outputs(), dict) and isinstance(one.inputs([]), dict)
    assert api.nodes([node.id, node.id]).otherTimings()[node.id]["step"].isValid()
    missing = api.nodes(999)
    assert missing.summary().state == NS.State.IDLE
    assert missing.outputs() == {}


@pytest.mark.timeout(30)
def test_state_async_hands_over_a_lasting_copy(running):
    pipeline, node = running
    received = []
    pipeline.getPipelineState().stateAsync(lambda state: received.append(state))
    pipeline.getPipelineState().stateAsync(None, config=None)
    (state,) = received
    assert node.id in state.nodeStates
    with pytest.raises(TypeError):
        pipeline.getPipelineState().stateAsync(print, config=1)
    with pytest.raises(TypeError):
        pipeline.getPipelineState().stateAsync(3)


@pytest.mark.timeout(30)
def test_state_requests_answered_on_the_state_queue(host_pipeline):
    host_pipeline.create(Busy)
    out = host_pipeline.getPipelineStateOut()
    request = host_pipeline.getPipelineStateRequest()
    assert isinstance(out, vantrel.MessageQueue) and isinstance(request, vantrel.InputQueue)
    host_pipeline.start()
    request.send(vantrel.Buffer())
    state = out.get()
    assert isinstance(state, vantrel.PipelineState)
    assert len(state.nodeStates) == 1


@pytest.mark.timeout(30)
def test_input_receives_show_in_the_state_of_the_receiving_node(host_pipeline):
    class Count(vantrel.node.HostNode):
        def process(self, item):
            return item

    host_pipeline.enablePipelineDebugging()
    count = host_pipeline.create(Count)
    feed = count.inputs["item"].createInputQueue(8, True)
    out = count.out.createOutputQueue(8, True)
    host_pipeline.start()
    for _ in range(5):
        feed.send(vantrel.Buffer())
        out.get()
    sync = count.getAllNodes()[0]
    inputs = host_pipeline.getPipelineState().nodes(sync.id).inputs()
    assert inputs["item"].timing.isValid()
    assert inputs["item"].queueStats.maxQueued >= 0
