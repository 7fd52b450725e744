import pytest
import vantrel as v

TI = v.TensorInfo
DT = TI.DataType
SO = TI.StorageOrder


def test_defaults():
    t = TI()
    assert (t.order, t.dataType, t.numDimensions, t.dims, t.strides) == (SO.NCHW, DT.FP16, 0, [], [])
    assert (t.name, t.offset, t.quantization, t.qpScale, t.qpZp) == ("", 0, False, 1.0, 0.0)
    assert not hasattr(TI, "FP16")


@pytest.mark.parametrize(
    "member, value",
    [(DT.FP16, 0), (DT.U8F, 1), (DT.U16F, 6), (DT.INT, 2), (DT.FP32, 3), (DT.I8, 4), (DT.FP64, 5)],
)
def test_data_type_values(member, value):
    assert int(member) == value


def test_enumeration_member_order():
    assert list(DT.__members__) == ["FP16", "U8F", "U16F", "INT", "FP32", "I8", "FP64"]
    assert {name: int(m) for name, m in SO.__members__.items()} == {
        "NHWC": 0x4213,
        "NHCW": 0x4231,
        "NCHW": 0x4321,
        "HWC": 0x213,
        "CHW": 0x321,
        "WHC": 0x123,
        "HCW": 0x231,
        "WCH": 0x132,
        "CWH": 0x312,
        "NC": 0x43,
        "CN": 0x34,
        "C": 3,
        "H": 2,
        "W": 1,
    }


def info(order, dims, strides=(), data_type=DT.FP16):
    t = TI()
    t.order = order if isinstance(order, SO) else SO(order)
    t.dims = list(dims)
    t.strides = list(strides)
    t.dataType = data_type if isinstance(data_type, DT) else DT(data_type)
    return t


GETTERS = ["getWidth", "getHeight", "getChannels", "getChannelStride", "getHeightStride", "getWidthStride"]


@pytest.mark.parametrize(
    "order, dims, needed",
    [(SO.NCHW, [], 4), (SO.NHWC, [1, 2, 3], 4), (SO.CHW, [1, 2], 3), (SO.NC, [8], 2), (SO.C, [], 1), (SO.W, [], 1)],
)
def test_too_few_dimensions(order, dims, needed):
    t = info(order, dims)
    text = f"Not enough dimensions (needs at least {needed}) for the storage order in TensorInfo"
    with pytest.raises(RuntimeError, match=rf"^{text}$".replace("(", r"\(").replace(")", r"\)")):
        t.validateStorageOrder()
    for getter in GETTERS:
        with pytest.raises(RuntimeError) as e:
            getattr(t, getter)()
        assert str(e.value) == text


def test_invalid_order():
    t = info(0x1234, [1, 2, 3, 4])
    with pytest.raises(RuntimeError) as e:
        t.validateStorageOrder()
    assert str(e.value) == "Invalid storage order type in TensorInfo"


# order, (W, H, C) positions; None where the letter is absent
POSITIONS = [
    (SO.NHWC, (2, 1, 3)),
    (SO.NHCW, (3, 1, 2)),
    (SO.NCHW, (3, 2, 1)),
    (SO.HWC, (1, 0, 2)),
    (SO.CHW, (2, 1, 0)),
    (SO.WHC, (0, 1, 2)),
    (SO.HCW, (2, 0, 1)),
    (SO.WCH, (0, 2, 1)),
    (SO.CWH, (1, 2, 0)),
    (SO.NC, (None, None, 1)),
    (SO.CN, (None, None, 0)),
    (SO.C, (None, None, 0)),
    (SO.H, (None, 0, None)),
    (SO.W, (0, None, None)),
]


@pytest.mark.parametrize("order, positions", POSITIONS)
def test_getters_pick_their_letter(order, positions):
    dims = [11, 12, 13, 14, 15]  # one more than any rank: accepted
    strides = [101, 102, 103, 104, 105]
    t = info(order, dims, strides)
    t.validateStorageOrder()
    w, h, c = positions
    pick = lambda values, p: 0 if p is None else values[p]  # noqa: E731
    assert (t.getWidth(), t.getHeight(), t.getChannels()) == (pick(dims, w), pick(dims, h), pick(dims, c))
    assert (t.getWidthStride(), t.getHeightStride(), t.getChannelStride()) == (
        pick(strides, w),
        pick(strides, h),
        pick(strides, c),
    )


def test_nc_and_whc_examples():
    t = info(SO.NC, [8, 16])
    assert (t.getChannels(), t.getWidth()) == (16, 0)
    t = info(SO.WHC, [5, 6, 7], [1, 2, 3])
    assert (t.getWidth(), t.getHeight(), t.getChannels()) == (5, 6, 7)
    assert (t.getWidthStride(), t.getHeightStride(), t.getChannelStride()) == (1, 2, 3)


def test_stride_getters_never_read_past_the_list():
    t = info(SO.CHW, [3, 4, 5], [40])
    assert (t.getChannelStride(), t.getHeightStride(), t.getWidthStride()) == (40, 0, 0)


@pytest.mark.parametrize(
    "dims, strides, data_type, size",
    [
        ([1, 1, 1], [], DT.FP32, 4),
        ([], [], DT.U16F, 2),
        ([1, 1], [], 7, 0),
        ([1, 3, 4, 4], [96, 32, 8, 2], DT.FP16, 96),
        ([1, 3, 4, 4], [0, 32, 8, 2], DT.FP16, 96),
        # multiplied in 64 bits: 2^20 * 2^16 does not wrap to 0
        ([65536, 1], [1 << 20, 1], DT.U8F, 1 << 36),
        ([0xFFFFFFFF], [0xFFFFFFFF], DT.U8F, 0xFFFFFFFF * 0xFFFFFFFF),
        # no usable stride: the packed size
        ([2, 3], [], DT.FP32, 24),
        ([2, 3], [0, 0], DT.FP64, 48),
    ],
)
def test_tensor_size(dims, strides, data_type, size):
    assert info(SO.NC, dims, strides, data_type).getTensorSize() == size


@pytest.mark.parametrize("value, size", [(0, 2), (1, 1), (2, 4), (3, 4), (4, 1), (5, 8), (6, 2), (7, 0), (-1, 0)])
def test_data_type_size(value, size):
    assert info(SO.C, [1], data_type=DT(value)).getDataTypeSize() == size


def test_properties_copy():
    t = TI()
    dims = t.dims
    dims.append(3)
    assert t.dims == []
    t.dims = [1, 2]
    assert t.dims == [1, 2]
    order = t.order
    t.order = SO.NHWC
    assert order == SO.NCHW
    dt = t.dataType
    t.dataType = DT.FP32
    assert dt == DT.FP16
    with pytest.raises(TypeError):
        t.dims = [-1]
    with pytest.raises(TypeError):
        t.order = 3
