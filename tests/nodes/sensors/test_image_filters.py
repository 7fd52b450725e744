"""ImageFiltersConfig and the ImageFilters node: filter parameters in and out (copies
in, views out), presets, the class attributes of the parameter classes, and the
filters on a hand-made 16-bit depth frame on the host and on an emulated device."""

from datetime import timedelta

import numpy as np
import pytest
import vantrel as v
from support import until_applied
from vantrel import node

pytestmark = pytest.mark.timeout(60)

P = v.ImageFiltersPresetMode
params = v.filters.params


def depth_frame(array, seq=1):
    f = v.ImgFrame()
    f.setCvFrame(np.asarray(array, dtype=np.uint16), v.ImgFrame.Type.RAW16)
    f.setSequenceNum(seq)
    return f


def test_a_new_config_is_empty():
    c = v.ImageFiltersConfig()
    assert c.filterIndices == [] and c.filterParams == []
    assert c.getDatatype() == v.DatatypeEnum.ImageFiltersConfig and int(c.getDatatype()) == 36
    assert type("Sub", (v.ImageFiltersConfig,), {})().getDatatype() == v.DatatypeEnum.ImageFiltersConfig


def test_params_are_copied_in_and_read_as_views():
    c = v.ImageFiltersConfig()
    spatial = params.SpatialFilter()
    c.filterParams = [params.MedianFilter.KERNEL_5x5, spatial]
    spatial.alpha = 0.9
    back = c.filterParams
    assert back[0] == params.MedianFilter.KERNEL_5x5
    assert isinstance(back[1], params.SpatialFilter) and back[1].alpha == pytest.approx(0.5)
    back[1].alpha = 0.25
    assert c.filterParams[1].alpha == 0.25
    back.append(params.SpeckleFilter())
    assert len(c.filterParams) == 2
    with pytest.raises(TypeError):
        c.filterParams = [params.MedianFilter.KERNEL_3x3, "spatial"]
    assert len(c.filterParams) == 2 and c.filterParams[0] == params.MedianFilter.KERNEL_5x5
    c.filterParams = {params.TemporalFilter()}
    assert isinstance(c.filterParams[0], params.TemporalFilter)
    c.filterIndices = (3, -1)
    assert c.filterIndices == [3, -1]
    with pytest.raises(TypeError):
        c.filterIndices = [2**31]


def test_insert_and_update_return_copies():
    c = v.ImageFiltersConfig()
    copy = c.insertFilter(params.MedianFilter.KERNEL_3x3)
    assert copy is not c and c.filterIndices == [0] and copy.filterIndices == [0]
    copy.insertFilter(params.SpeckleFilter())
    assert c.filterIndices == [0] and len(c.filterParams) == 1
    c.updateFilterAtIndex(0, params.MedianFilter.KERNEL_7x7)
    assert c.filterIndices == [0, 0] and c.filterParams[1] == params.MedianFilter.KERNEL_7x7
    with pytest.raises(ValueError, match="^ImageFiltersConfig filter index must not be negative, got -1$"):
        c.updateFilterAtIndex(-1, params.MedianFilter.KERNEL_3x3)
    with pytest.raises(TypeError):
        c.updateFilterAtIndex(2**31, params.MedianFilter.KERNEL_3x3)
    with pytest.raises(TypeError):
        c.insertFilter(3)


def test_presets():
    c = v.ImageFiltersConfig()
    c.setProfilePreset(P.TOF_HIGH_RANGE)
    assert c.filterIndices == [0, 1, 2, 3]
    kinds = [type(p) for p in c.filterParams]
    assert kinds == [params.MedianFilter, params.SpeckleFilter, params.SpatialFilter, params.TemporalFilter]
    with pytest.raises(TypeError):
        c.setProfilePreset(presetMode=P.TOF_HIGH_RANGE)


def test_node_shape_and_class_attributes(host_or_device_pipeline):
    f = host_or_device_pipeline.create(node.ImageFilters)
    assert not hasattr(node.ImageFilters, "Properties")
    assert node.ImageFilters.MedianFilterParams is v.StereoDepthConfig.MedianFilter is params.MedianFilter
    assert node.ImageFilters.TemporalFilterParams is v.StereoDepthConfig.PostProcessing.TemporalFilter
    assert node.ImageFilters.SpatialFilterParams is params.SpatialFilter
    assert node.ImageFilters.SpeckleFilterParams is params.SpeckleFilter
    assert not hasattr(v, "SpatialFilterParams")
    assert f.initialConfig.filterIndices == [] and f.initialConfig.filterParams == []
    assert f.input.getBlocking() and f.input.getMaxSize() == 3
    assert [(h.datatype, h.descendants) for h in f.inputConfig.getPossibleDatatypes()] == [
        (v.DatatypeEnum.ImageFiltersConfig, True)
    ]
    assert f.build() is f and len(f.initialConfig.filterParams) == 4
    assert f.build(P.TOF_LOW_RANGE) is f and f.initialConfig.filterParams[0] == params.MedianFilter.KERNEL_3x3
    props = v.ImageFiltersProperties()
    source = v.ImageFiltersConfig()
    props.initialConfig = source
    source.insertFilter(params.MedianFilter.KERNEL_3x3)
    assert props.initialConfig.filterParams == []


def test_filters_a_hand_made_depth_frame(host_or_device_pipeline):
    f = host_or_device_pipeline.create(node.ImageFilters)
    f.setRunOnHost(True)
    f.initialConfig.insertFilter(params.MedianFilter.KERNEL_3x3)
    spatial = params.SpatialFilter()
    spatial.enable, spatial.holeFillingRadius, spatial.alpha, spatial.delta = True, 0, 0.5, 3
    f.initialConfig.insertFilter(spatial)
    frames = f.input.createInputQueue()
    configs = f.inputConfig.createInputQueue()
    out = f.output.createOutputQueue()
    host_or_device_pipeline.start()
    # A 3x3 median keeps this constant row pair and removes the spike; the spatial filter then
    # smooths 100 | 102 into 101 | 101 and keeps the edge to 200.
    frames.send(depth_frame([[100, 102, 200, 202], [100, 102, 200, 202], [100, 102, 200, 202]], seq=5))
    got = out.get(timedelta(seconds=5))
    assert got.getSequenceNum() == 5 and got.getType() == v.ImgFrame.Type.RAW16
    assert got.getFrame().tolist() == [[101, 101, 201, 201]] * 3
    # A run-time configuration replaces the median by none: only the spatial filter is left to work.
    update = v.ImageFiltersConfig()
    update.updateFilterAtIndex(0, params.MedianFilter.MEDIAN_OFF)
    configs.send(update)

    def exchange():
        frames.send(depth_frame([[100, 5000, 100]], seq=6))
        return out.get(timedelta(seconds=5)).getFrame().tolist()

    assert until_applied(exchange, lambda rows: rows == [[100, 5000, 100]]) == [[100, 5000, 100]]
