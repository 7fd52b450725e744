import numpy as np
import pytest
import vantrel as v

DT = v.TensorInfo.DataType
SO = v.TensorInfo.StorageOrder


def raw(message, info, dtype):
    """The stored elements of a record, read straight from the message's bytes."""
    data = message.getData()
    count = int(np.prod(info.dims)) if info.dims else 1
    return data[info.offset : info.offset + count * np.dtype(dtype).itemsize].view(dtype)


def test_first_tensors_and_padding():
    m = v.NNData()
    m.addTensor("a", np.arange(6, dtype=np.float32).reshape(2, 3))
    a = m.getTensorInfo("a")
    assert (a.dataType, a.order, a.dims, a.strides, a.offset, a.numDimensions) == (
        DT.FP32,
        SO.NC,
        [2, 3],
        [12, 4],
        0,
        2,
    )
    assert len(m.getData()) == 24
    m.addTensor("b", np.arange(5, dtype=np.uint8))
    b = m.getTensorInfo("b")
    assert (b.dataType, b.order, b.dims, b.strides, b.offset) == (DT.U8F, SO.C, [5], [1], 64)
    data = m.getData()
    assert len(data) == 69
    assert not data[24:64].any()
    assert list(data[64:]) == [0, 1, 2, 3, 4]


# dtype given to the one-argument form -> stored data type and the element type of the stored bytes
ARRAY_TYPES = [
    (np.float32, DT.FP32, np.float32),
    (np.float64, DT.FP32, np.float32),
    (np.int32, DT.INT, np.int32),
    (np.int64, DT.INT, np.int32),
    (np.float16, DT.FP16, np.float16),
    (np.int8, DT.I8, np.int8),
    (np.uint8, DT.U8F, np.uint8),
    (np.uint16, DT.U16F, np.uint16),
]
ORDERS_BY_RANK = {1: SO.C, 2: SO.NC, 3: SO.CHW, 4: SO.NCHW}


@pytest.mark.parametrize("dtype, stored, element", ARRAY_TYPES)
@pytest.mark.parametrize("shape", [(7,), (2, 3), (2, 3, 4), (1, 2, 3, 4)])
def test_array_by_dtype(dtype, stored, element, shape):
    values = (np.arange(np.prod(shape)) % 100 - 20).reshape(shape)
    if np.dtype(dtype).kind == "u":
        values = values + 20
    array = values.astype(dtype)
    m = v.NNData()
    m.addTensor("pad", np.zeros(3, np.uint8))  # the tensor lands on the next 64-byte boundary
    assert m.addTensor("t", array) is None
    info = m.getTensorInfo("t")
    assert info.dataType == stored
    assert info.order == ORDERS_BY_RANK[len(shape)]
    assert info.dims == list(shape)
    size = np.dtype(element).itemsize
    assert info.strides == [size * int(np.prod(shape[k + 1 :])) for k in range(len(shape))]
    assert info.offset == 64
    np.testing.assert_array_equal(raw(m, info, element), array.astype(element).ravel())
    out = m.getTensor("t")
    assert out.shape == shape
    np.testing.assert_array_equal(out, array.astype(out.dtype))


@pytest.mark.parametrize(
    "data_type, element",
    [
        (DT.FP16, np.float16),
        (DT.U8F, np.uint8),
        (DT.INT, np.int32),
        (DT.FP32, np.float32),
        (DT.I8, np.int8),
        (DT.FP64, np.float64),
        (DT.U16F, np.uint16),
    ],
)
@pytest.mark.parametrize("source", [np.float32, np.float64, np.int32, np.uint8])
def test_array_as_data_type(data_type, element, source):
    array = (np.arange(24) % 50).reshape(2, 3, 4).astype(source)
    m = v.NNData()
    assert m.addTensor("t", array, data_type) is None
    info = m.getTensorInfo("t")
    assert (info.dataType, info.order, info.dims) == (data_type, SO.CHW, [2, 3, 4])
    assert info.strides[-1] == np.dtype(element).itemsize
    np.testing.assert_array_equal(raw(m, info, element), array.astype(element).ravel())


def test_fp64_stores_eight_bytes():
    m = v.NNData()
    m.addTensor("t", np.array([1.5, 2.5]), DT.FP64)
    assert len(m.getData()) == 16
    assert m.getTensor("t").dtype == np.float64


@pytest.mark.parametrize("dtype", [np.bool_, np.int16, np.uint32, np.uint64, np.complex64, object, ">f4", np.longlong])
def test_unsupported_dtype(dtype):
    # longlong equals int64 but is NumPy's other descriptor (another type number): not accepted
    m = v.NNData()
    with pytest.raises(RuntimeError) as e:
        m.addTensor("t", np.zeros(3, dtype=dtype))
    assert str(e.value) == "Unsupported object type"
    assert m.getAllLayers() == []


@pytest.mark.parametrize("shape", [(), (1, 1, 1, 1, 2)])
@pytest.mark.parametrize("as_type", [False, True])
def test_unsupported_shape(shape, as_type):
    m = v.NNData()
    args = ("t", np.zeros(shape, np.float32)) + ((DT.FP32,) if as_type else ())
    with pytest.raises(RuntimeError) as e:
        m.addTensor(*args)
    assert str(e.value) == "Unsupported tensor shape. Only 1D, 2D, 3D and 4D tensors are supported"


def test_unsupported_datatype_value():
    with pytest.raises(RuntimeError) as e:
        v.NNData().addTensor("t", np.zeros(3), DT(9))
    assert str(e.value) == "Unsupported datatype"


def test_uncastable_array():
    with pytest.raises(RuntimeError, match="^Unable to cast Python instance of type"):
        v.NNData().addTensor("t", np.array(["a", "b"]), DT.FP32)


def test_python_list_without_order_is_float64_stored_as_fp32():
    m = v.NNData()
    m.addTensor("t", [[0.1, 0.2], [0.3, 0.4]])
    info = m.getTensorInfo("t")
    assert (info.dataType, info.order, info.dims) == (DT.FP32, SO.NC, [2, 2])
    np.testing.assert_array_equal(m.getTensor("t"), np.array([[0.1, 0.2], [0.3, 0.4]], np.float32))


def test_list_of_ints_with_order():
    m = v.NNData()
    assert m.addTensor("x", [1, 2, 300], SO.NC) is m
    info = m.getTensorInfo("x")
    assert (info.dataType, info.dims, info.strides) == (DT.U8F, [1, 3], [3, 1])
    assert list(m.getData()) == [1, 2, 44]


def test_list_of_floats_with_order():
    m = v.NNData()
    assert m.addTensor("x", [0.5, 1.5, 1e-8], SO.NC) is m
    info = m.getTensorInfo("x")
    assert (info.dataType, info.dims, info.strides) == (DT.FP16, [1, 3], [6, 2])
    np.testing.assert_array_equal(raw(m, info, np.float16), np.array([0.5, 1.5, 1e-8], np.float16))


def test_list_needs_enough_dimensions_for_its_order():
    m = v.NNData()
    with pytest.raises(RuntimeError) as e:
        m.addTensor("x", [0.5, 1.5], SO.NCHW)
    assert str(e.value) == "Not enough dimensions (needs at least 4) for the storage order in TensorInfo"
    assert m.getAllLayers() == [] and len(m.getData()) == 0


@pytest.mark.parametrize(
    "array, stored, dims",
    [
        (np.array([0.25, 0.5]), DT.FP16, [1, 2]),  # float64 elements pass the float list without conversion
        (np.array([1, 2, 3]), DT.U8F, [1, 3]),  # integer elements pass the int list
        (np.array([0.25, 0.5], np.float32), DT.FP16, [2]),  # float32: the float32 array overload keeps one axis
        (np.array([1, 2], np.int32)[::-1], DT.U8F, [1, 2]),
        (np.arange(6, dtype=np.float32).reshape(2, 3).T, DT.FP16, [3, 2]),  # not contiguous: still the array overload
        (np.arange(6.0).reshape(1, 6), DT.FP16, [1, 6]),
    ],
)
def test_overload_choice_with_order(array, stored, dims):
    m = v.NNData()
    assert m.addTensor("t", array, SO.C) is m
    info = m.getTensorInfo("t")
    assert (info.dataType, info.dims) == (stored, dims)
    np.testing.assert_array_equal(m.getTensor("t").ravel(), np.asarray(array).ravel().astype(np.float32))


def test_five_axes_with_explicit_order_are_accepted():
    m = v.NNData()
    m.addTensor("t", np.zeros((1, 1, 2, 2, 2), np.float32), SO.NCHW)
    assert m.getTensorInfo("t").dims == [1, 1, 2, 2, 2]


def test_empty_list_still_pads():
    m = v.NNData()
    m.addTensor("a", np.zeros(3, np.uint8))
    m.addTensor("e", [], SO.NC)
    info = m.getTensorInfo("e")
    assert (info.dims, info.offset) == ([1, 0], 64)
    assert len(m.getData()) == 64
    assert m.getTensor("e").shape == (1, 0)


def test_invalid_order_value():
    m = v.NNData()
    with pytest.raises(RuntimeError) as e:
        m.addTensor("t", np.zeros(3, np.float32), SO(0x5))
    assert str(e.value) == "Invalid storage order type in TensorInfo"


def test_wrong_argument_types():
    m = v.NNData()
    with pytest.raises(TypeError):
        m.addTensor("t", [1, 2], 3)
    with pytest.raises(TypeError):
        m.addTensor(1, [1, 2])
    with pytest.raises(TypeError):
        m.addTensor("t", [1, 2], "NC")


def test_views_of_the_data_keep_their_bytes():
    m = v.NNData()
    m.addTensor("a", np.arange(4, dtype=np.uint8))
    view = m.getData()
    before = view.copy()
    m.addTensor("b", np.arange(100, dtype=np.float32))
    assert len(view) == 4 and (view == before).all()
    view[0] = 99  # the view no longer reaches the message
    assert m.getTensor("a")[0] == 0
    assert len(m.getData()) == 64 + 400


def test_duplicate_names_append():
    m = v.NNData()
    m.addTensor("x", np.array([1.0], np.float32))
    m.addTensor("x", np.array([2.0, 3.0], np.float32))
    assert m.getAllLayerNames() == ["x", "x"]
    np.testing.assert_array_equal(m.getTensor("x"), [1.0])


@pytest.mark.parametrize(
    "values, data_type, stored",
    [
        ([1.9, 254.9], DT.U8F, [1, 254]),  # NumPy's cast truncates toward zero
        ([1.9, -1.9, -127.5], DT.I8, [1, -1, -127]),
        ([65535.5, 5.5], DT.U16F, [65535, 5]),
        ([-2.5, 2147483520.0], DT.INT, [-2, 2147483520]),
    ],
)
def test_floats_stored_as_integers_truncate(values, data_type, stored):
    m = v.NNData()
    m.addTensor("t", np.array(values, np.float32), data_type)
    info = m.getTensorInfo("t")
    element = {DT.U8F: np.uint8, DT.I8: np.int8, DT.U16F: np.uint16, DT.INT: np.int32}[data_type]
    np.testing.assert_array_equal(raw(m, info, element), stored)


def test_integers_keep_their_low_bits():
    m = v.NNData()
    m.addTensor("u8", np.array([256 + 7, -1], np.int32), DT.U8F)
    m.addTensor("i8", np.array([255, 128], np.int32), DT.I8)
    m.addTensor("u16", np.array([65536 + 9, -2], np.int32), DT.U16F)
    assert list(raw(m, m.getTensorInfo("u8"), np.uint8)) == [7, 255]
    assert list(raw(m, m.getTensorInfo("i8"), np.int8)) == [-1, -128]
    assert list(raw(m, m.getTensorInfo("u16"), np.uint16)) == [9, 65534]


def test_offsets_are_aligned_to_64_bytes():
    m = v.NNData()
    sizes = [1, 63, 64, 65, 0, 130, 7]
    for i, n in enumerate(sizes):
        m.addTensor(f"t{i}", np.full(n, i + 1, np.uint8))
    end = 0
    for i, n in enumerate(sizes):
        info = m.getTensorInfo(f"t{i}")
        assert info.offset % 64 == 0
        assert info.offset == (end + 63) // 64 * 64
        end = info.offset + n
        assert (m.getTensor(f"t{i}") == i + 1).all()
    assert len(m.getData()) == end


def test_adding_a_view_of_the_message_own_data():
    m = v.NNData()
    m.addTensor("a", np.arange(10, dtype=np.uint8))
    m.addTensor("b", m.getData())  # read from the bytes the addition grows
    np.testing.assert_array_equal(m.getTensor("b"), np.arange(10))
    np.testing.assert_array_equal(m.getTensor("a"), np.arange(10))
