"""
Parameters for filters
"""
from __future__ import annotations
import typing
import vantrel
__all__: list[str] = ['MedianFilter', 'SpatialFilter', 'SpeckleFilter', 'TemporalFilter', 'ThresholdFilter']
class MedianFilter:
    """
    Members:
    
      MEDIAN_OFF
    
      KERNEL_3x3
    
      KERNEL_5x5
    
      KERNEL_7x7
    """
    KERNEL_3x3: typing.ClassVar[MedianFilter]
    KERNEL_5x5: typing.ClassVar[MedianFilter]
    KERNEL_7x7: typing.ClassVar[MedianFilter]
    MEDIAN_OFF: typing.ClassVar[MedianFilter]
    __members__: typing.ClassVar[dict[str, MedianFilter]]
    @typing.overload
    def __eq__(self, other: MedianFilter) -> bool:
        ...
    @typing.overload
    def __eq__(self, other: typing.Any) -> bool:
        ...
    def __getstate__(self) -> int:
        ...
    def __hash__(self) -> int:
        ...
    def __index__(self) -> int:
        ...
    def __init__(self, value: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    def __int__(self) -> int:
        ...
    @typing.overload
    def __ne__(self, other: MedianFilter) -> bool:
        ...
    @typing.overload
    def __ne__(self, other: typing.Any) -> bool:
        ...
    def __repr__(self) -> str:
        ...
    def __setstate__(self, state: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    def __str__(self) -> str:
        ...
    @property
    def name(self) -> str:
        ...
    @property
    def value(self) -> int:
        ...
class SpatialFilter:
    def __init__(self) -> None:
        ...
    def __str__(self) -> str:
        ...
    @property
    def alpha(self) -> float:
        """
        The Alpha factor in an exponential moving average with Alpha=1 - no filter.
        Alpha = 0 - infinite filter. Determines the amount of smoothing.
        """
    @alpha.setter
    def alpha(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def delta(self) -> int:
        """
        Step-size boundary. Establishes the threshold used to preserve "edges". If the
        disparity value between neighboring pixels exceed the disparity threshold set
        by this delta parameter, then filtering will be temporarily disabled. Default
        value 0 means auto: 3 disparity integer levels. In case of subpixel mode it's
        3*number of subpixel levels.
        """
    @delta.setter
    def delta(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def enable(self) -> bool:
        """
        Whether to enable or disable the filter.
        """
    @enable.setter
    def enable(self, arg1: bool) -> None:
        ...
    @property
    def holeFillingRadius(self) -> int:
        """
        An in-place heuristic symmetric hole-filling mode applied horizontally during
        the filter passes. Intended to rectify minor artefacts with minimal performance
        impact. Search radius for hole filling.
        """
    @holeFillingRadius.setter
    def holeFillingRadius(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def numIterations(self) -> int:
        """
        Number of iterations over the image in both horizontal and vertical direction.
        """
    @numIterations.setter
    def numIterations(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class TemporalFilter:
    """
    Temporal filtering with optional persistence.
    """
    class PersistencyMode:
        """
        Persistency algorithm type.
        
        Members:
        
          PERSISTENCY_OFF
        
          VALID_8_OUT_OF_8
        
          VALID_2_IN_LAST_3
        
          VALID_2_IN_LAST_4
        
          VALID_2_OUT_OF_8
        
          VALID_1_IN_LAST_2
        
          VALID_1_IN_LAST_5
        
          VALID_1_IN_LAST_8
        
          PERSISTENCY_INDEFINITELY
        """
        PERSISTENCY_INDEFINITELY: typing.ClassVar[TemporalFilter.PersistencyMode]
        PERSISTENCY_OFF: typing.ClassVar[TemporalFilter.PersistencyMode]
        VALID_1_IN_LAST_2: typing.ClassVar[TemporalFilter.PersistencyMode]
        VALID_1_IN_LAST_5: typing.ClassVar[TemporalFilter.PersistencyMode]
        VALID_1_IN_LAST_8: typing.ClassVar[TemporalFilter.PersistencyMode]
        VALID_2_IN_LAST_3: typing.ClassVar[TemporalFilter.PersistencyMode]
        VALID_2_IN_LAST_4: typing.ClassVar[TemporalFilter.PersistencyMode]
        VALID_2_OUT_OF_8: typing.ClassVar[TemporalFilter.PersistencyMode]
        VALID_8_OUT_OF_8: typing.ClassVar[TemporalFilter.PersistencyMode]
        __members__: typing.ClassVar[dict[str, TemporalFilter.PersistencyMode]]
        @typing.overload
        def __eq__(self, other: TemporalFilter.PersistencyMode) -> bool:
            ...
        @typing.overload
        def __eq__(self, other: typing.Any) -> bool:
            ...
        def __getstate__(self) -> int:
            ...
        def __hash__(self) -> int:
            ...
        def __index__(self) -> int:
            ...
        def __init__(self, value: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        def __int__(self) -> int:
            ...
        @typing.overload
        def __ne__(self, other: TemporalFilter.PersistencyMode) -> bool:
            ...
        @typing.overload
        def __ne__(self, other: typing.Any) -> bool:
            ...
        def __repr__(self) -> str:
            ...
        def __setstate__(self, state: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        def __str__(self) -> str:
            ...
        @property
        def name(self) -> str:
            ...
        @property
        def value(self) -> int:
            ...
    def __init__(self) -> None:
        ...
    def __str__(self) -> str:
        ...
    @property
    def alpha(self) -> float:
        """
        The Alpha factor in an exponential moving average with Alpha=1 - no filter.
        Alpha = 0 - infinite filter. Determines the extent of the temporal history that
        should be averaged.
        """
    @alpha.setter
    def alpha(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def delta(self) -> int:
        """
        Step-size boundary. Establishes the threshold used to preserve surfaces (edges).
        If the disparity value between neighboring pixels exceed the disparity threshold
        set by this delta parameter, then filtering will be temporarily disabled.
        Default value 0 means auto: 3 disparity integer levels. In case of subpixel mode
        it's 3*number of subpixel levels.
        """
    @delta.setter
    def delta(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def enable(self) -> bool:
        """
        Whether to enable or disable the filter.
        """
    @enable.setter
    def enable(self, arg1: bool) -> None:
        ...
    @property
    def persistencyMode(self) -> vantrel.NeuralDepthConfig.PostProcessing.TemporalFilter.PersistencyMode:
        """
        Persistency mode. If the current disparity/depth value is invalid, it will be
        replaced by an older value, based on persistency mode.
        """
    @persistencyMode.setter
    def persistencyMode(self, arg1: vantrel.NeuralDepthConfig.PostProcessing.TemporalFilter.PersistencyMode) -> None:
        ...
class ThresholdFilter:
    """
    Threshold filtering. Filters out distances outside of a given interval.
    """
    def __init__(self) -> None:
        ...
    def __str__(self) -> str:
        ...
    @property
    def maxRange(self) -> int:
        """
        Maximum range in depth units. Depth values over this value are invalidated.
        """
    @maxRange.setter
    def maxRange(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def minRange(self) -> int:
        """
        Minimum range in depth units. Depth values under this value are invalidated.
        """
    @minRange.setter
    def minRange(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class SpeckleFilter:
    def __init__(self) -> None:
        ...
    def __str__(self) -> str:
        ...
    @property
    def differenceThreshold(self) -> int:
        """
        Maximum difference between neighbor disparity pixels to put them into the same
        blob. Units in disparity integer levels.
        """
    @differenceThreshold.setter
    def differenceThreshold(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def enable(self) -> bool:
        """
        Whether to enable or disable the filter.
        """
    @enable.setter
    def enable(self, arg1: bool) -> None:
        ...
    @property
    def speckleRange(self) -> int:
        """
        Speckle search range.
        """
    @speckleRange.setter
    def speckleRange(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
