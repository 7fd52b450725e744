import threading
import warnings

import pytest
import vantrel
from support import Source


class Configured(vantrel.node.ThreadedHostNode):
    def __init__(self, a, b=0, *, c=None):
        super().__init__()
        self.args = (a, b, c)

    def run(self):
        pass


def test_create_passes_arguments_and_names_the_node_after_its_class(host_pipeline):
    node = host_pipeline.create(Configured, 1, b=2, c=3)
    assert node.args == (1, 2, 3)
    assert node.getName() == "Configured"
    assert host_pipeline.getAllNodes() == [node]
    assert node.runOnHost() and not node.isBuiltInNode()
    assert isinstance(node, vantrel.ThreadedNode) and isinstance(node, vantrel.Node)


def test_create_does_not_warn_inside_or_outside_with(host_pipeline):
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        host_pipeline.create(Source)
        with vantrel.Pipeline(False) as other:
            host_pipeline.create(Source)
            other.create(Source)
        assert len(host_pipeline.getAllNodes()) == 2


@pytest.mark.parametrize(
    "base, text",
    [
        (
            vantrel.node.ThreadedHostNode,
            "Constructing ThreadedHostNode directly is deprecated. Use pipeline.create(...) instead.",
        ),
        (vantrel.node.HostNode, "Constructing HostNode directly is deprecated. Use pipeline.create(...) instead."),
    ],
)
def test_direct_construction_warns_and_joins_the_implicit_pipeline(base, text):
    with vantrel.Pipeline(False) as p:
        with pytest.warns(DeprecationWarning) as record:
            node = base()
        assert [str(w.message) for w in record] == [text]
        assert p.getAllNodes() == [node]
        assert node.getName() == "HostNode"


def test_direct_construction_with_warnings_as_errors_adds_nothing():
    with vantrel.Pipeline(False) as p:
        with warnings.catch_warnings():
            warnings.simplefilter("error", DeprecationWarning)
            with pytest.raises(DeprecationWarning, match="Constructing ThreadedHostNode directly"):
                vantrel.node.ThreadedHostNode()
        assert p.getAllNodes() == []


def test_direct_construction_without_implicit_pipeline_fails():
    with pytest.warns(DeprecationWarning):
        with pytest.raises(
            RuntimeError, match="^No implicit pipeline was found. Use `with Pipeline\\(\\)` to use one$"
        ):
            Source()


def test_failing_constructor_leaves_the_implicit_pipeline_as_it_was(host_pipeline):
    class Failing(vantrel.node.ThreadedHostNode):
        def __init__(self):
            super().__init__()
            raise ValueError("constructor failed")

    with pytest.raises(ValueError, match="constructor failed"):
        host_pipeline.create(Failing)
    # No implicit pipeline is left behind on this thread.
    with pytest.warns(DeprecationWarning), pytest.raises(RuntimeError, match="No implicit pipeline"):
        Source()
    with vantrel.Pipeline(False) as outer:
        with pytest.raises(ValueError):
            host_pipeline.create(Failing)
        with pytest.warns(DeprecationWarning):
            node = Source()
        assert outer.getAllNodes() == [node]


def test_node_that_joins_another_pipeline_is_an_internal_error(host_pipeline):
    elsewhere = vantrel.Pipeline(False)

    class Elsewhere(vantrel.node.ThreadedHostNode):
        def __init__(self):
            with elsewhere:
                super().__init__()

        def run(self):
            pass

    with pytest.raises(ValueError, match="^Internal error: Node wasn't added to the pipeline$"):
        host_pipeline.create(Elsewhere)


def test_create_of_a_non_class_raises_the_type_error_of_issubclass(host_pipeline):
    with pytest.raises(TypeError, match="issubclass"):
        host_pipeline.create(42)


@pytest.mark.parametrize("cls", [vantrel.Buffer, vantrel.node.HostNode, vantrel.node.ThreadedHostNode, vantrel.Node])
def test_classes_without_a_creator_are_not_nodes(host_pipeline, cls):
    with pytest.raises(ValueError) as error:
        host_pipeline.create(cls)
    assert str(error.value) == f"{cls} is not a subclass of vantrel.node"


def test_python_subclass_of_a_non_host_class_is_not_a_node(host_pipeline):
    class NotHost(vantrel.Buffer):
        pass

    with pytest.raises(ValueError, match=" is not a subclass of vantrel.node$"):
        host_pipeline.create(NotHost)


def test_host_class_in_the_node_module_goes_through_the_registry(host_pipeline):
    class Disguised(vantrel.node.ThreadedHostNode):
        def run(self):
            pass

    Disguised.__module__ = "vantrel.beta.node"
    with pytest.raises(ValueError, match="is not a subclass of vantrel.node"):
        host_pipeline.create(Disguised)
    assert host_pipeline.getAllNodes() == []


@pytest.mark.parametrize(
    "args, kwargs, text",
    [
        (
            (1, 2),
            {},
            "pipeline.create(vantrel.Buffer, ...) takes at most one positional argument after the node class "
            "(an optional vantrel.Device), but 2 were given",
        ),
        (
            (),
            {"fps": 30},
            "pipeline.create(vantrel.Buffer, ...) got an unexpected keyword argument 'fps'; the only keyword argument "
            "it accepts is 'device' (an optional vantrel.Device)",
        ),
        (
            (None,),
            {"device": None},
            "pipeline.create(vantrel.Buffer, ...) got multiple values for argument 'device' (passed both positionally "
            "and as a keyword argument)",
        ),
        (
            (3,),
            {},
            "pipeline.create(vantrel.Buffer, ...): the 'device' argument must be a vantrel.Device (as returned by "
            "pipeline.addDevice(...), or a vantrel.Device instance) or None, but got 'int'.",
        ),
        (
            (),
            {"device": "EMULATED-0000000001"},
            "pipeline.create(vantrel.Buffer, ...): the 'device' argument must be a vantrel.Device (as returned by "
            "pipeline.addDevice(...), or a vantrel.Device instance) or None, but got 'str'. A string only identifies "
            "a device (by id, IP or name): connect it first with 'device = pipeline.addDevice(\"...\")' and pass the "
            "returned vantrel.Device instead.",
        ),
    ],
)
def test_registry_path_argument_errors(host_pipeline, args, kwargs, text):
    with pytest.raises(TypeError) as error:
        host_pipeline.create(vantrel.Buffer, *args, **kwargs)
    assert str(error.value) == text


def test_registry_path_accepts_none_as_device(host_pipeline):
    # None passes the device checks and reaches the registry.
    with pytest.raises(ValueError, match="is not a subclass of vantrel.node"):
        host_pipeline.create(vantrel.Buffer, device=None)
    with pytest.raises(ValueError, match="is not a subclass of vantrel.node"):
        host_pipeline.create(vantrel.Buffer, None)


def test_created_node_is_kept_alive_by_the_pipeline_object():
    import gc
    import weakref

    p = vantrel.Pipeline(False)
    ref = weakref.ref(p.create(Source))
    gc.collect()
    assert ref() is not None
    del p
    gc.collect()
    assert ref() is None


class TestImplicitPipeline:
    def test_nested_with_blocks(self):
        with vantrel.Pipeline(False) as outer:
            with vantrel.Pipeline(False) as inner:
                with pytest.warns(DeprecationWarning):
                    a = Source()
            with pytest.warns(DeprecationWarning):
                b = Source()
        assert inner.getAllNodes() == [a]
        assert outer.getAllNodes() == [b]
        with pytest.warns(DeprecationWarning), pytest.raises(RuntimeError, match="No implicit pipeline"):
            Source()

    def test_is_per_thread(self):
        errors = []

        def construct():
            try:
                with warnings.catch_warnings():
                    warnings.simplefilter("ignore")
                    Source()
            except RuntimeError as e:
                errors.append(str(e))

        with vantrel.Pipeline(False) as p:
            thread = threading.Thread(target=construct)
            thread.start()
            thread.join()
        assert errors == ["No implicit pipeline was found. Use `with Pipeline()` to use one"]
        assert p.getAllNodes() == []

    def test_entry_keeps_its_pipeline_alive(self):
        # __enter__ without __exit__: the entry holds the pipeline.
        p = vantrel.Pipeline(False)
        p.__enter__()
        del p
        import gc

        gc.collect()
        with pytest.warns(DeprecationWarning):
            node = Source()
        pipeline = node.getParentPipeline()
        assert pipeline.getAllNodes() == [node]
        pipeline.__exit__(None, None, None)
