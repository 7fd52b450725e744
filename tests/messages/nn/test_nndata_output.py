import gc

import numpy as np
import pytest
import vantrel as v

DT = v.TensorInfo.DataType
SO = v.TensorInfo.StorageOrder


def message_with(array, data_type=None, order=None):
    m = v.NNData()
    if order is not None:
        m.addTensor("t", array, order)
    elif data_type is not None:
        m.addTensor("t", array, data_type)
    else:
        m.addTensor("t", array)
    return m


@pytest.mark.parametrize(
    "data_type, plain, dequantized",
    [
        (DT.U8F, np.int32, np.float32),
        (DT.INT, np.int32, np.float32),
        (DT.I8, np.int32, np.float32),
        (DT.FP16, np.float32, np.float32),
        (DT.FP32, np.float32, np.float32),
        (DT.U16F, np.float32, np.float32),
        (DT.FP64, np.float64, np.float64),
    ],
)
def test_element_type_by_data_type(data_type, plain, dequantized):
    array = np.arange(12).reshape(3, 4) % 7
    m = message_with(array.astype(np.float64), data_type=data_type)
    assert m.getTensor("t").dtype == plain
    assert m.getTensor("t", dequantize=True).dtype == dequantized
    assert m.getFirstTensor().dtype == plain
    assert m.getTensor("t", SO.CN).dtype == plain
    np.testing.assert_array_equal(m.getTensor("t"), array)
    np.testing.assert_array_equal(m.getTensor("t", True), array)  # not quantized: values unchanged


def quantized(hooks, values, data_type, element, scale, zero_point):
    info = v.TensorInfo()
    info.name = "q"
    info.dataType = data_type
    info.order = SO.C
    info.dims = [len(values)]
    info.quantization = True
    info.qpScale = scale
    info.qpZp = zero_point
    return hooks.nndata_from_records(np.array(values, element).tobytes(), [info])


def test_dequantize_u8(hooks):
    m = quantized(hooks, [130, 128, 0, 255], DT.U8F, np.uint8, 0.5, 128.0)
    np.testing.assert_array_equal(m.getTensor("q"), [130, 128, 0, 255])
    out = m.getTensor("q", dequantize=True)
    assert out.dtype == np.float32
    np.testing.assert_array_equal(out, [1.0, 0.0, -64.0, 63.5])


def test_dequantize_float32_rounds_each_step(hooks):
    values = np.array([1.1, 3.3, -7.7, 1e8], np.float32)
    scale, zp = np.float32(0.1), np.float32(0.3)
    m = quantized(hooks, values, DT.FP32, np.float32, scale, zp)
    expected = (values - zp).astype(np.float32) * scale
    np.testing.assert_array_equal(m.getTensor("q", dequantize=True), expected.astype(np.float32))


def test_dequantize_float64_in_double(hooks):
    values = np.array([1.1, 3.3, -7.7], np.float64)
    m = quantized(hooks, values, DT.FP64, np.float64, 0.1, 0.3)
    scale, zp = float(np.float32(0.1)), float(np.float32(0.3))
    np.testing.assert_array_equal(m.getTensor("q", dequantize=True), (values - zp) * scale)


def test_all_half_precision_values():
    bits = np.arange(65536, dtype=np.uint32).astype(np.uint16)
    halves = bits.view(np.float16)
    m = message_with(halves)  # float16 arrays are stored as FP16, unchanged
    assert m.getTensorInfo("t").dataType == DT.FP16
    stored = m.getData()[: 2 * 65536].view(np.uint16)
    finite = ~np.isnan(halves)
    np.testing.assert_array_equal(stored[finite], bits[finite])
    assert np.isnan(stored.view(np.float16)[~finite]).all()
    out = m.getTensor("t")
    expected = halves.astype(np.float32)
    np.testing.assert_array_equal(out.view(np.uint32)[finite], expected.view(np.uint32)[finite])
    assert np.isnan(out[~finite]).all()
    assert (np.signbit(out) == np.signbit(expected)).all()


def test_single_to_half_rounding_matches_numpy():
    rng = np.random.default_rng(7)
    singles = rng.integers(0, 2**32, 200_000, dtype=np.uint64).astype(np.uint32).view(np.float32)
    # every half value and the points halfway between neighbours (ties to even), both signs
    halves = np.arange(0x7C00, dtype=np.uint16).view(np.float16).astype(np.float32)
    midpoints = (halves[:-1].astype(np.float64) + halves[1:]) / 2
    singles = np.concatenate(
        [
            singles,
            halves,
            midpoints.astype(np.float32),
            -midpoints.astype(np.float32),
            np.float32([65504, 65519.99, 65520, 1e-8, 2.0**-25, 2.0**-24, np.inf, -np.inf]),
        ]
    )
    singles = singles[~np.isnan(singles)]
    m = message_with(singles, data_type=DT.FP16)
    stored = m.getData()[: 2 * singles.size].view(np.uint16)
    with np.errstate(over="ignore"):
        expected = singles.astype(np.float16).view(np.uint16)
    np.testing.assert_array_equal(stored, expected)


def test_storage_order_same_order_is_fresh_copy():
    array = np.arange(12, dtype=np.float32).reshape(1, 3, 2, 2)
    m = message_with(array)
    a = m.getTensor("t", SO.NCHW)
    np.testing.assert_array_equal(a, array)
    assert a.flags.c_contiguous and a.flags.writeable and a.flags.owndata is False
    a[0, 0, 0, 0] = 100
    assert m.getTensor("t")[0, 0, 0, 0] == 0


def test_nchw_to_nhwc():
    array = np.arange(12, dtype=np.float32).reshape(1, 3, 2, 2)
    out = message_with(array).getTensor("t", SO.NHWC)
    assert out.shape == (1, 2, 2, 3)
    np.testing.assert_array_equal(out, array.transpose(0, 2, 3, 1))


# source shape and order, target order -> expected (transposition of the source, or an error text)
ORDER_CASES = [
    ((2, 3, 1, 1), SO.NCHW, SO.NC, lambda a: a.reshape(2, 3)),
    ((2, 3, 4, 1), SO.NCHW, SO.NC, "Cannot change storage order. Squeeze dimension is not 1"),
    ((1, 1, 1, 5), SO.NHWC, SO.C, lambda a: a.reshape(5)),
    ((3, 4, 5), SO.CHW, SO.NCHW, lambda a: a[None]),
    ((3, 4, 5), SO.CHW, SO.NHWC, lambda a: a.transpose(1, 2, 0)[None]),
    ((1, 4, 5, 3), SO.NHWC, SO.CHW, lambda a: a[0].transpose(2, 0, 1)),
    ((4, 5, 3), SO.HWC, SO.WCH, lambda a: a.transpose(1, 2, 0)),
    ((2, 3), SO.NC, SO.CN, lambda a: a.T),
    ((3,), SO.C, SO.NC, lambda a: a[None]),
    ((3,), SO.C, SO.CN, lambda a: a[:, None]),
    ((2, 3), SO.NC, SO.CHW, "Permutation does not have the same size as shape"),
    ((5,), SO.H, SO.NC, "Permutation does not have the same size as shape"),
    ((3, 1, 1), SO.CHW, SO.NC, "Cannot change storage order. Dimension not found [Squeeze and Permute]"),
    ((1, 3), SO.NC, SO.H, "Cannot change storage order. Squeeze dimension is not 1"),
    ((3,), SO.C, SO.H, "Cannot change storage order. Dimension not found [Permute]"),
    ((2, 1), SO.NC, SO.C, "Cannot change storage order. Squeeze dimension is not 1"),
    ((1, 3), SO.NC, SO.C, lambda a: a.reshape(3)),
]


def with_order(hooks, m, order):
    """The same tensor with another storage order in its record."""
    info = m.getTensorInfo("t")
    info.order = order
    return hooks.nndata_from_records(bytes(m.getData()), [info])


@pytest.mark.parametrize("shape, source, target, expected", ORDER_CASES)
@pytest.mark.parametrize("data_type", [DT.FP32, DT.INT, DT.FP16, DT.U8F])
def test_storage_order_changes(hooks, shape, source, target, expected, data_type):
    array = (np.arange(int(np.prod(shape))) + 1).reshape(shape)
    m = with_order(hooks, message_with(array.astype(np.float32), data_type=data_type), source)
    if isinstance(expected, str):
        with pytest.raises(RuntimeError) as e:
            m.getTensor("t", target)
        assert str(e.value) == expected
    else:
        out = m.getTensor("t", target)
        want = expected(array)
        assert out.shape == want.shape
        np.testing.assert_array_equal(out, want)
        assert out.flags.c_contiguous


def test_missing_tensor():
    m = message_with(np.zeros(3, np.float32))
    for call in (lambda: m.getTensor("x"), lambda: m.getTensor("x", SO.C), lambda: m.getTensorDatatype("x")):
        with pytest.raises(RuntimeError) as e:
            call()
        assert str(e.value) == "Tensor does not exist"


def test_first_tensor():
    empty = v.NNData()
    for result in (empty.getFirstTensor(), empty.getFirstTensor(SO.NHWC), empty.getFirstTensor(True)):
        assert result.shape == () and result.dtype == np.float32 and result == 0
    m = v.NNData()
    m.addTensor("a", np.arange(6, dtype=np.int8).reshape(2, 3))
    m.addTensor("b", np.zeros(2, np.float32))
    np.testing.assert_array_equal(m.getFirstTensor(), np.arange(6).reshape(2, 3))
    assert m.getFirstTensor().dtype == np.int32
    np.testing.assert_array_equal(m.getFirstTensor(SO.CN), np.arange(6).reshape(2, 3).T)
    assert m.getFirstTensor(storageOrder=SO.CN, dequantize=True).dtype == np.float32


def test_extent_one_axes_have_zero_strides_and_arrays_outlive_the_message():
    m = message_with(np.arange(6, dtype=np.float32).reshape(1, 6))
    out = m.getTensor("t")
    assert out.strides == (0, 4)
    assert out.flags.writeable
    out[0, 1] = 42
    assert m.getTensor("t")[0, 1] == 1
    del m
    gc.collect()
    assert out[0, 5] == 5


def test_zero_dimensional_and_empty_records(hooks):
    info = v.TensorInfo()
    info.name = "s"
    info.dataType = DT.FP32
    info.offset = 4
    m = hooks.nndata_from_records(np.float32([1.0, 2.5]).tobytes(), [info])
    out = m.getTensor("s")
    assert out.shape == () and out == 2.5
    m = v.NNData()
    m.addTensor("e", np.zeros((2, 0), np.float32))
    assert m.getTensor("e").shape == (2, 0)


def test_dequantize_argument_conversion():
    m = message_with(np.zeros(2, np.uint8))
    assert m.getTensor("t", np.bool_(True)).dtype == np.float32
    assert m.getTensor("t", None).dtype == np.int32
    assert m.getTensor("t", 3).dtype == np.float32  # anything with a truth value, when converting
    with pytest.raises(TypeError):
        m.getTensor("t", "yes")  # no overload: neither a truth value nor a storage order
    with pytest.raises(TypeError):
        m.getTensor("t", SO.C, "yes")


# --- records as producers wrote them: strides and offsets are followed or refused, never misread


def record(name, data_type, dims, strides=(), offset=0, order=SO.NC):
    info = v.TensorInfo()
    info.name = name
    info.dataType = data_type
    info.dims = list(dims)
    info.strides = list(strides)
    info.offset = offset
    info.order = order
    return info


def test_padded_rows_are_read_through_their_strides(hooks):
    # 3 rows of 4 float32 values, each row padded to 32 bytes
    rows = np.arange(24, dtype=np.float32).reshape(3, 8)
    m = hooks.nndata_from_records(rows.tobytes(), [record("t", DT.FP32, [3, 4], [32, 4])])
    np.testing.assert_array_equal(m.getTensor("t"), rows[:, :4])
    np.testing.assert_array_equal(m.getTensor("t", SO.CN), rows[:, :4].T)


def test_transposed_strides(hooks):
    values = np.arange(6, dtype=np.int32).reshape(2, 3)
    m = hooks.nndata_from_records(values.tobytes(), [record("t", DT.INT, [3, 2], [4, 12])])
    np.testing.assert_array_equal(m.getTensor("t"), values.T)


def test_unaligned_offset_is_read_at_that_byte(hooks):
    payload = b"\x00" * 6 + np.float32([1.5, -2.0]).tobytes()
    m = hooks.nndata_from_records(payload, [record("t", DT.FP32, [1, 2], offset=6)])
    np.testing.assert_array_equal(m.getTensor("t"), [[1.5, -2.0]])


@pytest.mark.parametrize(
    "info, size, text",
    [
        (
            record("t", DT.FP32, [1, 4]),
            12,
            "Tensor 't' reaches past the end of the message data (needs 16 bytes, the data holds 12)",
        ),
        (
            record("t", DT.FP32, [2, 2], [16, 4], offset=12),
            32,
            "Tensor 't' reaches past the end of the message data (needs 36 bytes, the data holds 32)",
        ),
        (
            record("t", DT.U8F, [0xFFFFFFFF, 0xFFFFFFFF]),
            64,
            "Tensor 't' reaches past the end of the message data (needs 18446744065119617025 bytes, the data holds 64)",
        ),
        (
            record("t", DT.U8F, [0, 0xFFFFFFFF, 0xFFFFFFFF]),
            64,
            "Tensor 't' has no elements, but its other extents multiply to more than 268435456",
        ),
        (
            record("t", DT.FP32, [0xFFFFFFFF, 0, 0xFFFFFFFF], [4, 4, 4]),
            64,
            "Tensor 't' has no elements, but its other extents multiply to more than 268435456",
        ),
        (record("t", DT.FP32, [2, 2], [8]), 64, "Tensor 't' has 1 strides for 2 dimensions"),
        (record("t", DT.FP32, [2, 2], [0, 4]), 64, "Tensor 't' has a zero stride along dimension 0 of extent 2"),
        (record("t", DT(9), [2]), 64, "Tensor 't' has an unsupported data type 9"),
    ],
)
def test_records_that_cannot_be_read_are_refused(hooks, info, size, text):
    m = hooks.nndata_from_records(bytes(size), [info])
    for call in (lambda: m.getTensor("t"), lambda: m.getTensor("t", SO.CN), lambda: m.getFirstTensor()):
        with pytest.raises(RuntimeError) as e:
            call()
        assert str(e.value) == text


def test_order_naming_other_dimension_count_is_refused(hooks):
    m = hooks.nndata_from_records(bytes(64), [record("t", DT.FP32, [2, 2, 2], order=SO.NC)])
    np.testing.assert_array_equal(m.getTensor("t"), np.zeros((2, 2, 2)))
    with pytest.raises(RuntimeError) as e:
        m.getTensor("t", SO.CN)
    assert str(e.value) == "Cannot change storage order. The tensor has 3 dimensions but its storage order names 2"
