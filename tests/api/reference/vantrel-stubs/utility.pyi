"""
Utility functions
"""
from __future__ import annotations
import numpy
import typing
import vantrel
__all__: list[str] = ['colorizeDepthFrame']
@typing.overload
def colorizeDepthFrame(frame: vantrel.ImgFrame, minDepth: typing.SupportsFloat | typing.SupportsIndex = 300.0, maxDepth: typing.SupportsFloat | typing.SupportsIndex = 12000.0, colormap: typing.SupportsInt | typing.SupportsIndex = 2, useLog: bool = True) -> vantrel.ImgFrame:
    """
    Colorize a single-channel depth frame into a BGR888i ImgFrame.
    
    The frame holds depth as RAW16, GRAYF16, GRAY8 (or RAW8, YUV400p, RAW10..RAW14); the result carries
    its metadata.
    
    Depths from minDepth to maxDepth (usually millimetres) are mapped onto the colormap (minDepth to its
    first colour, maxDepth to its last), logarithmically when useLog is set. When maxDepth is not above
    minDepth (both 0, for example), the bounds are the 3rd and 95th percentiles of the valid depths.
    Pixels that are not positive or not finite come out black.
    
    Parameter ``minDepth``:
        Lower bound of the depth range, default 300 mm
    
    Parameter ``maxDepth``:
        Upper bound of the depth range, default 12000 mm
    
    Parameter ``colormap``:
        OpenCV colormap (cv2.COLORMAP_*), default 2 (COLORMAP_JET)
    
    Parameter ``useLog``:
        Logarithmic mapping, default True
    """
@typing.overload
def colorizeDepthFrame(frame: numpy.ndarray, minDepth: typing.SupportsFloat | typing.SupportsIndex = 300.0, maxDepth: typing.SupportsFloat | typing.SupportsIndex = 12000.0, colormap: typing.SupportsInt | typing.SupportsIndex = 2, useLog: bool = True) -> numpy.ndarray:
    """
    Colorize a single-channel depth cv::Mat.
    
    The array holds depth as uint16, float32 or uint8 (other single-channel types are read as numbers);
    the result is a BGR uint8 array of the same height and width.
    
    Depths from minDepth to maxDepth (usually millimetres) are mapped onto the colormap (minDepth to its
    first colour, maxDepth to its last), logarithmically when useLog is set. When maxDepth is not above
    minDepth (both 0, for example), the bounds are the 3rd and 95th percentiles of the valid depths.
    Pixels that are not positive or not finite come out black.
    
    Parameter ``minDepth``:
        Lower bound of the depth range, default 300 mm
    
    Parameter ``maxDepth``:
        Upper bound of the depth range, default 12000 mm
    
    Parameter ``colormap``:
        OpenCV colormap (cv2.COLORMAP_*), default 2 (COLORMAP_JET)
    
    Parameter ``useLog``:
        Logarithmic mapping, default True
    """
