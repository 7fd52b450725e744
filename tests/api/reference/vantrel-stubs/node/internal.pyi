from __future__ import annotations
import typing
import vantrel
__all__: list[str] = ['XLinkIn', 'XLinkInBridge', 'XLinkInHost', 'XLinkOut', 'XLinkOutBridge', 'XLinkOutHost']
class XLinkInBridge:
    """
    XLink bridge structure for host-to-device communication Contains pointers to
    XLinkOutHost and XLinkIn nodes
    """
    @property
    def xLinkIn(self) -> XLinkIn:
        ...
    @property
    def xLinkOutHost(self) -> XLinkOutHost:
        ...
class XLinkOutBridge:
    """
    XLink bridge structure for device-to-host communication Contains pointers to
    XLinkOut and XLinkInHost nodes
    """
    @property
    def xLinkInHost(self) -> XLinkInHost:
        ...
    @property
    def xLinkOut(self) -> XLinkOut:
        ...
class XLinkIn(vantrel.DeviceNode):
    def getMaxDataSize(self) -> int:
        """
        Get maximum messages size in bytes
        """
    def getNumFrames(self) -> int:
        """
        Get number of frames in pool
        """
    def getStreamName(self) -> str:
        """
        Get stream name
        """
    def setMaxDataSize(self, maxDataSize: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set maximum message size it can receive
        
        Parameter ``maxDataSize``:
            Maximum size in bytes
        """
    def setNumFrames(self, numFrames: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set number of frames in pool for sending messages forward
        
        Parameter ``numFrames``:
            Maximum number of frames in pool
        """
    def setStreamName(self, name: str) -> None:
        """
        Specifies XLink stream name to use.
        
        The name should not start with double underscores '__', as those are reserved
        for internal use.
        
        Parameter ``name``:
            Stream name
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs message of same type as send from host.
        """
class XLinkOut(vantrel.DeviceNode):
    def getBytesPerSecondLimit(self) -> int:
        ...
    def getFpsLimit(self) -> float:
        """
        Get rate limit in messages per second
        """
    def getMetadataOnly(self) -> bool:
        """
        Get whether to transfer only messages attributes and not buffer data
        """
    def getPacketSize(self) -> int:
        ...
    def getStreamName(self) -> str:
        """
        Get stream name
        """
    def setBytesPerSecondLimit(self, bytesPerSecondLimit: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    def setFpsLimit(self, fps: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Specifies a message sending limit. It's approximated from specified rate.
        
        Parameter ``fps``:
            Approximate rate limit in messages per second
        """
    def setMetadataOnly(self, metadataOnly: bool) -> None:
        """
        Specify whether to transfer only messages attributes and not buffer data
        """
    def setPacketSize(self, packetSize: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    def setStreamName(self, name: str) -> None:
        """
        Specifies XLink stream name to use.
        
        The name should not start with double underscores '__', as those are reserved
        for internal use.
        
        Parameter ``name``:
            Stream name
        """
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input for any type of messages to be transferred over XLink stream. Default
        queue is blocking with size 8
        """
class XLinkInHost(vantrel.Node):
    def setStreamName(self, name: str) -> None:
        ...
    @property
    def out(self) -> vantrel.Node.Output:
        ...
class XLinkOutHost(vantrel.Node):
    def setStreamName(self, name: str) -> None:
        ...
