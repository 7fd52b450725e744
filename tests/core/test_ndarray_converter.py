"""The conversions between NumPy arrays and image matrices."""

import sys

import numpy as np
import pytest

CV_8U, CV_8S, CV_16U, CV_16S, CV_32S, CV_32F, CV_64F, CV_16F = range(8)


@pytest.mark.parametrize(
    "value,expected",
    [
        (True, [1.0, 0, 0, 0]),
        (7, [7.0, 0, 0, 0]),
        (2.5, [2.5, 0, 0, 0]),
        ((1, 2.5), [1.0, 2.5]),
        ((), []),
    ],
)
def test_scalars_and_tuples(hooks, value, expected):
    assert hooks.mat_values(value) == expected
    if value != ():
        info = hooks.to_mat(value)
        assert (info["depth"], info["channels"]) == (CV_64F, 1)


@pytest.mark.parametrize(
    "value,message",
    [
        ([1, 2], "return value is not a numpy array, neither a scalar"),
        ("text", "return value is not a numpy array, neither a scalar"),
        ((1, "x"), "return value is not a numerical tuple"),
        (np.zeros(3, dtype=bool), "return value data type = 0 is not supported"),
        (np.zeros(3, dtype=np.complex64), "return value data type = 14 is not supported"),
        (np.zeros(3, dtype=np.longlong), "return value data type = 9 is not supported"),
        (np.zeros((1,) * 32, dtype=np.uint8), "return value dimensionality (=32) is too high"),
        # Out of the signed 64-bit range: a clean TypeError, never a pending OverflowError.
        (2**64, "return value holds an integer outside the signed 64-bit range"),
        ((1, -(2**70)), "return value holds an integer outside the signed 64-bit range"),
    ],
)
def test_refused_values(hooks, value, message):
    with pytest.raises(TypeError) as info:
        hooks.to_mat(value)
    assert str(info.value) == message


def test_failed_tuple_releases_matrix(hooks):
    assert hooks.failed_tuple_releases((1, "x")) == (False, True)
    assert hooks.failed_tuple_releases((2**65,)) == (False, True)


def test_none_makes_empty_matrix_numpy_backed(hooks):
    ok, info = hooks.none_into_empty()
    assert ok and info["empty"] and info["numpy_backed"]


def test_contiguous_image_is_viewed_not_copied(hooks):
    array = np.zeros((480, 640, 3), dtype=np.uint8)
    info = hooks.to_mat(array)
    assert info["sizes"] == [480, 640] and info["channels"] == 3 and info["depth"] == CV_8U
    assert info["data"] == array.ctypes.data
    hooks.fill_through(array, 9)
    assert (array == 9).all()
    before, during, after = hooks.refcounts_while_viewed(array)
    assert (during, after) == (before + 1, before)
    assert hooks.roundtrip(array) is array


@pytest.mark.parametrize(
    "make",
    [
        lambda a: a[:, ::-1],  # negative stride
        lambda a: a[:, ::2],  # every second column
        lambda a: a[:, :, 0].T,  # transpose
    ],
    ids=["reversed", "strided", "transposed"],
)
def test_unfit_layouts_are_copied(hooks, make):
    base = np.arange(4 * 6 * 3, dtype=np.uint8).reshape(4, 6, 3)
    view = make(base)
    out = hooks.roundtrip(view)
    assert out is not view and out is not base
    assert out.flags.c_contiguous
    np.testing.assert_array_equal(out, view)


def test_extent_one_dimension_is_not_checked_against_next(hooks):
    array = np.zeros((3, 8), dtype=np.float32)[1:2, 0:4]  # shape (1, 4), odd first stride
    info = hooks.to_mat(array)
    assert info["data"] == array.ctypes.data


@pytest.mark.parametrize(
    "dtype,depth,copied",
    [
        (np.int8, CV_8S, False),
        (np.uint8, CV_8U, False),
        (np.int16, CV_16S, False),
        (np.uint16, CV_16U, False),
        (np.int32, CV_32S, False),
        (np.uint32, CV_32S, False),
        (np.int64, CV_32S, True),
        (np.uint64, CV_32S, True),
        (np.float32, CV_32F, False),
        (np.float64, CV_64F, False),
        (np.float16, CV_16F, False),
    ],
)
def test_dtype_table(hooks, dtype, depth, copied):
    array = np.ones((2, 3), dtype=dtype)
    info = hooks.to_mat(array)
    assert info["depth"] == depth
    assert (info["data"] != array.ctypes.data) == copied


def test_int64_is_cast_and_uint32_viewed(hooks):
    out = hooks.roundtrip(np.array([[1, -2, 70000]], dtype=np.int64))
    assert out.dtype == np.int32 and out.tolist() == [[1, -2, 70000]]
    # uint32 is viewed (as signed 32-bit in the matrix), so the array itself comes back.
    array = np.array([[4294967295]], dtype=np.uint32)
    assert hooks.roundtrip(array) is array


@pytest.mark.parametrize(
    "shape,sizes,channels",
    [
        ((2, 2, 513), [2, 2, 513], 1),
        ((2, 2, 512), [2, 2], 512),
        ((5,), [5, 1], 1),
        ((), [1, 1], 1),
        ((1,) * 31, [1] * 31, 1),
    ],
)
def test_shapes(hooks, shape, sizes, channels):
    info = hooks.to_mat(np.zeros(shape, dtype=np.uint8))
    assert info["sizes"] == sizes
    assert info["channels"] == channels


@pytest.mark.parametrize(
    "rows,cols,depth,channels,dtype,shape",
    [
        (480, 640, CV_8U, 1, np.uint8, (480, 640)),
        (480, 640, CV_8U, 3, np.uint8, (480, 640, 3)),
        (7, 1, CV_32F, 1, np.float32, (7, 1)),
        (2, 3, CV_16F, 1, np.float16, (2, 3)),
        (2, 3, CV_16S, 2, np.int16, (2, 3, 2)),
        (2, 3, CV_64F, 1, np.float64, (2, 3)),
    ],
)
def test_matrix_to_array_copies_into_numpy(hooks, rows, cols, depth, channels, dtype, shape):
    out = hooks.std_matrix(rows, cols, depth, channels)
    assert out.dtype == dtype and out.shape == shape
    expected = (np.arange(out.nbytes) % 251).astype(np.uint8)
    np.testing.assert_array_equal(out.view(np.uint8).ravel(), expected)


def test_matrix_born_in_numpy_on_a_core_thread(hooks):
    array, address = hooks.numpy_matrix_from_thread(4, 5, CV_16U)
    assert array.shape == (4, 5) and array.dtype == np.uint16
    assert array.ctypes.data == address  # handed over, not copied
    assert (array == 7).all()


def test_matrix_released_on_another_thread(hooks):
    array = np.zeros((10, 10), dtype=np.uint8)
    before = sys.getrefcount(array)
    hooks.drop_on_thread(array)
    assert sys.getrefcount(array) == before


def test_region_of_numpy_backed_matrix(hooks):
    array = np.arange(6 * 8, dtype=np.uint8).reshape(6, 8)
    out = hooks.region(array, 1, 4, 2, 5)
    np.testing.assert_array_equal(out, array[1:4, 2:5])
    out[0, 0] = 255  # a view of the caller's memory
    assert array[1, 2] == 255
    assert hooks.region(array, 0, 6, 0, 8) is array


def test_allocate_refuses_existing_data(hooks):
    code, text, function = hooks.allocate_with_data()
    assert (code, text, function) == (-215, "The data should normally be NULL!", "allocate")


def test_matrix_error_text_that_is_not_utf8_is_kept(hooks):
    # A strict decode would replace the error with a UnicodeDecodeError.
    with pytest.raises(RuntimeError, match="copyTo") as error:
        hooks.raise_matrix_error(b"bad \xff\xfe byte")
    assert "bad \ufffd\ufffd byte" in str(error.value)
