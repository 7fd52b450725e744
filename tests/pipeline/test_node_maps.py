import gc

import pytest
import vantrel


class Mapper(vantrel.node.HostNode):
    def process(self, a, b):
        return None


@pytest.fixture
def inputs(host_pipeline):
    return host_pipeline.create(Mapper).inputs


def test_empty_map(host_pipeline):
    node = host_pipeline.create(Mapper)
    # The Sync subnode holds the map; nothing has been asked for yet.
    fresh = node.getAllNodes()[0].getInputMapRef("inputs")
    assert fresh is not None and not fresh and len(fresh) == 0 and list(fresh) == []
    assert node.getInputMapRef("nothing") is None


def test_indexing_makes_entries_keyed_by_the_map_name(inputs):
    a = inputs["a"]
    assert isinstance(a, vantrel.Node.Input)
    assert (a.getName(), a.getGroup()) == ("a", "inputs")
    assert (a.getMaxSize(), a.getBlocking()) == (10, False)
    assert inputs["a"] is a and inputs[("inputs", "a")] is a
    assert len(inputs) == 1 and bool(inputs)
    assert list(inputs) == [("inputs", "a")]
    ((key, value),) = list(inputs.items())
    assert key == ("inputs", "a") and value is a


@pytest.mark.parametrize("key, present", [("a", True), (("inputs", "a"), True), (("other", "a"), False), ("b", False)])
def test_membership(inputs, key, present):
    inputs["a"]
    assert (key in inputs) is present


def test_membership_of_other_types_raises(inputs):
    with pytest.raises(TypeError):
        3 in inputs  # noqa: B015 (the membership test itself is what raises)


def test_delete(inputs):
    a = inputs["a"]
    del inputs["a"]
    assert len(inputs) == 0
    with pytest.raises(KeyError) as error:
        del inputs["a"]
    assert str(error.value) == ""
    with pytest.raises(KeyError):
        del inputs[("x", "y")]
    # A removed entry held by Python lives on.
    assert a.getName() == "a"


def test_assignment_copies(inputs, host_pipeline):
    source = host_pipeline.create(Mapper).inputs["z"]
    source.send(vantrel.Buffer())
    inputs[("g", "new")] = source
    assert len(inputs) == 1
    stored = inputs[("g", "new")]
    assert stored is not source and stored.getSize() == 1 and stored.getName() == "z"
    source.setMaxSize(7)
    inputs[("g", "new")] = source
    assert len(inputs) == 1 and stored.getMaxSize() == 7


def test_entries_keep_their_node_usable():
    with vantrel.Pipeline(False) as p:
        entry = p.create(Mapper).inputs["a"]
    del p
    gc.collect()
    entry.send(vantrel.Buffer())
    assert entry.getSize() == 1
    with pytest.raises(RuntimeError, match="no longer exists"):
        entry.getParent()


def test_source_devices_of_host_inputs(inputs):
    inputs["b"]
    inputs["a"]
    assert inputs.getSourceDevices() == {"inputs/a": None, "inputs/b": None}


def test_input_refs_include_map_entries(host_pipeline):
    node = host_pipeline.create(Mapper)
    entry = node.inputs["a"]
    sync = node.getAllNodes()[0]
    assert sync.getInputRef("inputs", "a") is entry
    assert entry in sync.getInputRefs()
    assert node.inputs is not None and node.getInputMapRefs() == []
    assert len(sync.getInputMapRefs()) == 1
