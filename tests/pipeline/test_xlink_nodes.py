import pytest
import vantrel

internal = vantrel.node.internal


def test_xlink_classes_live_in_the_internal_submodule():
    for name in ("XLinkIn", "XLinkOut", "XLinkInHost", "XLinkOutHost", "XLinkInBridge", "XLinkOutBridge"):
        assert hasattr(internal, name)
        assert not hasattr(vantrel, name) and not hasattr(vantrel.node, name)


def test_bases():
    assert issubclass(internal.XLinkIn, vantrel.DeviceNode) and issubclass(internal.XLinkOut, vantrel.ThreadedNode)
    assert issubclass(internal.XLinkInHost, vantrel.Node) and not issubclass(internal.XLinkInHost, vantrel.ThreadedNode)
    assert not issubclass(internal.XLinkOutHost, vantrel.ThreadedNode)


def test_no_constructors():
    for cls in (
        internal.XLinkIn,
        internal.XLinkOut,
        internal.XLinkInHost,
        internal.XLinkOutHost,
        internal.XLinkInBridge,
    ):
        with pytest.raises(TypeError):
            cls()


def test_members():
    assert {
        "setStreamName",
        "getStreamName",
        "setMaxDataSize",
        "getMaxDataSize",
        "setNumFrames",
        "getNumFrames",
        "out",
    } <= set(dir(internal.XLinkIn))
    assert {"setFpsLimit", "getPacketSize", "setBytesPerSecondLimit", "getMetadataOnly", "input"} <= set(
        dir(internal.XLinkOut)
    )
    assert "getStreamName" not in dir(internal.XLinkInHost) and "getStreamName" not in dir(internal.XLinkOutHost)
    assert isinstance(getattr(internal.XLinkOutHost, "in"), property)
    assert {"xLinkOutHost", "xLinkIn"} <= set(dir(internal.XLinkInBridge))
    assert {"xLinkOut", "xLinkInHost"} <= set(dir(internal.XLinkOutBridge))
