"""One node record, changed and read by several threads through every door
to it: a group node and its own subnode, and a configuration replaced while
pipelines of the node start. Each run is a fresh free-threaded interpreter
(PYTHON_GIL=0) on an emulated device, so a crash fails one test."""

import sysconfig

import pytest

pytestmark = pytest.mark.skipif(
    not sysconfig.get_config_var("Py_GIL_DISABLED"), reason="the free-threaded interpreter runs these"
)

HAMMER = """
import threading
import vantrel

p = vantrel.Pipeline()
{setup}

def first():
    {first}

def second():
    {second}

barrier = threading.Barrier(16)

def work(call):
    barrier.wait()
    for _ in range({rounds}):
        call()

threads = [threading.Thread(target=work, args=(call,)) for call in [first, second] * 8]
for thread in threads:
    thread.start()
for thread in threads:
    thread.join()
print("done")
"""

LONG = "a value long enough to live on the heap"

# A group's call, and the same record reached through the subnode.
GROUP_AND_SUBNODE = {
    "DetectionNetwork.setBackendProperties": (
        "g = p.create(vantrel.node.DetectionNetwork)",
        f"g.setBackendProperties({{'{LONG}': '{LONG}', 'k': '{LONG}'}})",
        f"g.neuralNetwork.setBackendProperties({{'{LONG} too': '{LONG}'}})",
    ),
    "DetectionNetwork.setBackend": (
        "g = p.create(vantrel.node.DetectionNetwork)",
        f"g.setBackend('{LONG} one')",
        f"g.neuralNetwork.setBackend('{LONG} two')",
    ),
    "ToF.setInitialConfig": (
        "g = p.create(vantrel.node.ToF)\nconfig = vantrel.ToFConfig()",
        "g.setInitialConfig(config)",
        "g.tofBaseNode.initialConfig",
    ),
    "SpatialDetectionNetwork.setDepthLowerThreshold": (
        "g = p.create(vantrel.node.SpatialDetectionNetwork)",
        "g.setDepthLowerThreshold(100)",
        "g.spatialLocationCalculator.initialConfig = vantrel.SpatialLocationCalculatorConfig()",
    ),
}

RESTART = """
import threading
import vantrel

device = vantrel.Device()
current = []
done = threading.Event()

def assign():
    while not done.is_set():
        for node in current:
            {assign}

assigners = [threading.Thread(target=assign) for _ in range(6)]
for thread in assigners:
    thread.start()
try:
    for _ in range({rounds}):
        p = vantrel.Pipeline(device)
        current = [p.create(vantrel.node.{node}) for _ in range(16)]
        p.start()
        p.stop()
finally:
    done.set()
    for thread in assigners:
        thread.join()
print("done")
"""

# A node, and a configuration Python replaces while pipelines of the node start.
REPLACED_CONFIGURATION = {
    "Vpp.initialConfig": ("Vpp", "node.initialConfig = vantrel.VppConfig()"),
    "Gate.initialConfig": ("Gate", "node.initialConfig = vantrel.GateControl()"),
    "Gate.properties.initialConfig": ("Gate", "node.properties.initialConfig = vantrel.GateControl()"),
}

FREE_THREADED = {"PYTHON_GIL": "0", "VANTREL_EMULATED_DEVICES": "1", "VANTREL_SEARCH_TIMEOUT": "300"}


@pytest.mark.timeout(120)
@pytest.mark.parametrize("pair", sorted(GROUP_AND_SUBNODE))
def test_a_group_and_its_subnode_change_one_record_under_one_lock(python_run, pair):
    setup, first, second = GROUP_AND_SUBNODE[pair]
    code = HAMMER.format(setup=setup, first=first, second=second, rounds=10000)
    result = python_run(code, env=FREE_THREADED, timeout=90)
    assert result.returncode == 0, result.stderr
    assert "done" in result.stdout


@pytest.mark.timeout(120)
@pytest.mark.parametrize("case", sorted(REPLACED_CONFIGURATION))
def test_a_configuration_replaced_while_pipelines_start(python_run, case):
    node, assign = REPLACED_CONFIGURATION[case]
    result = python_run(RESTART.format(node=node, assign=assign, rounds=60), env=FREE_THREADED, timeout=90)
    assert result.returncode == 0, result.stderr
    assert "done" in result.stdout
