import gc
import sys
import weakref

import numpy as np
import pytest
import vantrel as v

T = v.ImgFrame.Type
H, W = 48, 64

# value: (typeToBpp, isInterleaved, toPlanar, toInterleaved)
TYPE_TABLE = {
    "YUV422i": (1, True, "YUV422p", "YUV422i"),
    "YUV444p": (1, False, "YUV444p", "YUV444i"),
    "YUV420p": (1, False, "YUV420p", "YUV420p"),
    "YUV422p": (1, False, "YUV422p", "YUV422i"),
    "YUV400p": (1, False, "YUV400p", "YUV400p"),
    "RGBA8888": (1, False, "RGBA8888", "RGBA8888"),
    "RGB161616": (2, False, "RGB161616", "RGB161616"),
    "RGB888p": (1, False, "RGB888p", "RGB888i"),
    "BGR888p": (1, False, "BGR888p", "BGR888i"),
    "RGB888i": (3, True, "RGB888p", "RGB888i"),
    "BGR888i": (3, True, "BGR888p", "BGR888i"),
    "LUT2": (1, False, "LUT2", "LUT2"),
    "LUT4": (1, False, "LUT4", "LUT4"),
    "LUT16": (1, False, "LUT16", "LUT16"),
    "RAW16": (2, False, "RAW16", "RAW16"),
    "RAW14": (2, False, "RAW14", "RAW14"),
    "RAW12": (2, False, "RAW12", "RAW12"),
    "RAW10": (2, False, "RAW10", "RAW10"),
    "RAW8": (1, False, "RAW8", "RAW8"),
    "PACK10": (2, False, "PACK10", "PACK10"),
    "PACK12": (2, False, "PACK12", "PACK12"),
    "YUV444i": (1, True, "YUV444p", "YUV444i"),
    "NV12": (1, False, "NV12", "NV12"),
    "NV21": (1, False, "NV21", "NV21"),
    "BITSTREAM": (1, False, "BITSTREAM", "BITSTREAM"),
    "HDR": (1, False, "HDR", "HDR"),
    "RGBF16F16F16p": (2, False, "RGBF16F16F16p", "RGBF16F16F16i"),
    "BGRF16F16F16p": (2, False, "BGRF16F16F16p", "BGRF16F16F16i"),
    "RGBF16F16F16i": (2, True, "RGBF16F16F16p", "RGBF16F16F16i"),
    "BGRF16F16F16i": (2, True, "BGRF16F16F16p", "BGRF16F16F16i"),
    "GRAY8": (1, False, "GRAY8", "GRAY8"),
    "GRAYF16": (2, False, "GRAYF16", "GRAYF16"),
    "RAW32": (4, False, "RAW32", "RAW32"),
    "NONE": (0, False, "NONE", "NONE"),
}


@pytest.mark.parametrize("name", sorted(TYPE_TABLE))
def test_pixel_format_tables(name):
    bpp, interleaved, planar, inter = TYPE_TABLE[name]
    t = T.__members__[name]
    assert v.ImgFrame.typeToBpp(t) == bpp
    assert v.ImgFrame.isInterleaved(t) is interleaved
    assert v.ImgFrame.toPlanar(t) == T.__members__[planar]
    assert v.ImgFrame.toInterleaved(t) == T.__members__[inter]


@pytest.mark.parametrize("value", [34, 40, -1, 2**31 - 1])
def test_values_outside_the_table_are_unknown(value):
    t = T(value)
    assert v.ImgFrame.typeToBpp(t) == 0
    assert v.ImgFrame.isInterleaved(t) is False
    assert v.ImgFrame.toPlanar(t).value == value and v.ImgFrame.toInterleaved(t).value == value


def test_table_functions_take_members_only():
    with pytest.raises(TypeError):
        v.ImgFrame.typeToBpp(9)


def _rng(seed):
    return np.random.default_rng(seed)


def bgr(seed=1):
    return _rng(seed).integers(0, 256, (H, W, 3), dtype=np.uint8)


def block_bgr(seed=2):
    # Constant over 2x2 blocks: chroma subsampling loses nothing.
    return np.repeat(np.repeat(_rng(seed).integers(0, 256, (H // 2, W // 2, 3), dtype=np.uint8), 2, 0), 2, 1)


def gray(seed=3):
    return _rng(seed).integers(0, 256, (H, W), dtype=np.uint8)


def raw(bits):
    return lambda: _rng(4).integers(0, 1 << bits, (H, W), dtype=np.uint16)


def half_exact(channels):
    # Multiples of 1/8 below 256 are exact in binary16.
    shape = (H, W, channels) if channels > 1 else (H, W)
    return lambda: (_rng(5).integers(0, 2048, shape) / 8).astype(np.float32)


# type, input maker, largest per-channel difference after a round trip
ROUND_TRIPS = [
    ("BGR888i", bgr, 0),
    ("RGB888i", bgr, 0),
    ("BGR888p", bgr, 0),
    ("RGB888p", bgr, 0),
    ("GRAY8", gray, 0),
    ("RAW8", gray, 0),
    ("YUV400p", gray, 0),
    ("RAW10", raw(10), 0),
    ("RAW12", raw(12), 0),
    ("RAW14", raw(14), 0),
    ("RAW16", raw(16), 0),
    ("GRAYF16", half_exact(1), 0),
    ("RGBF16F16F16i", half_exact(3), 0),
    ("BGRF16F16F16i", half_exact(3), 0),
    ("RGBF16F16F16p", half_exact(3), 0),
    ("BGRF16F16F16p", half_exact(3), 0),
    ("YUV444p", bgr, 3),
    ("YUV444i", bgr, 3),
    ("YUV422p", block_bgr, 3),
    ("YUV422i", block_bgr, 3),
    ("YUV420p", block_bgr, 3),
    ("NV12", block_bgr, 3),
    ("NV21", block_bgr, 3),
]


@pytest.mark.parametrize("name, make, tolerance", ROUND_TRIPS, ids=[r[0] for r in ROUND_TRIPS])
def test_set_and_get_cv_frame_round_trip(name, make, tolerance):
    image = make()
    f = v.ImgFrame()
    assert f.setCvFrame(image, T.__members__[name]) is f
    assert (f.getType(), f.getWidth(), f.getHeight()) == (T.__members__[name], W, H)
    back = f.getCvFrame()
    assert back.shape == image.shape and back.dtype == image.dtype
    diff = np.abs(back.astype(np.float64) - image.astype(np.float64))
    assert diff.max() <= tolerance
    if tolerance:
        assert diff.mean() <= 0.6


# type, getFrame shape, dtype
FRAME_SHAPES = [
    ("BGR888i", (H, W, 3), np.uint8),
    ("RGB888i", (H, W, 3), np.uint8),
    ("YUV444i", (H, W, 3), np.uint8),
    ("YUV422i", (H, W, 2), np.uint8),
    ("GRAY8", (H, W), np.uint8),
    ("RAW8", (H, W), np.uint8),
    ("YUV400p", (H, W), np.uint8),
    ("RAW10", (H, W), np.uint16),
    ("RAW16", (H, W), np.uint16),
    ("GRAYF16", (H, W), np.float16),
    ("RGBF16F16F16i", (H, W, 3), np.float16),
    ("BGR888p", (3, H, W), np.uint8),
    ("YUV444p", (3, H, W), np.uint8),
    ("BGRF16F16F16p", (3, H, W), np.float16),
    ("NV12", (H * 3 // 2, W), np.uint8),
    ("NV21", (H * 3 // 2, W), np.uint8),
    ("YUV420p", (H * 3 // 2, W), np.uint8),
    ("YUV422p", (H * 2, W), np.uint8),
]


@pytest.mark.parametrize("name, shape, dtype", FRAME_SHAPES, ids=[r[0] for r in FRAME_SHAPES])
def test_get_frame_is_shaped_by_the_layout_and_copies_the_bytes(name, shape, dtype):
    f = v.ImgFrame()
    f.setCvFrame(block_bgr(), T.__members__[name])
    a = f.getFrame()
    assert a.shape == shape and a.dtype == dtype
    assert a.tobytes() == f.getData().tobytes()
    assert a.base is None and a.flags.owndata and a.flags.writeable
    assert not np.shares_memory(a, f.getData())
    a[...] = 0
    assert f.getData().any()  # writing the copy leaves the frame alone


def test_get_frame_follows_a_padded_stride():
    f = v.ImgFrame(4 * 10).setType(T.GRAY8).setSize(8, 4).setStride(10)
    f.getData()[:] = np.arange(40, dtype=np.uint8)
    assert f.getFrame().tolist() == [list(range(r * 10, r * 10 + 8)) for r in range(4)]
    assert f.getCvFrame().tolist() == f.getFrame().tolist()


def test_get_cv_frame_is_born_in_numpy_memory():
    f = v.ImgFrame()
    f.setCvFrame(block_bgr(), T.NV12)
    a = f.getCvFrame()
    assert a.base is None and a.flags.owndata and a.flags.c_contiguous
    assert not np.shares_memory(a, f.getData())
    b = f.getCvFrame()
    assert not np.shares_memory(a, b)
    a[...] = 0
    assert (f.getCvFrame() == b).all()


def test_get_data_is_the_zero_copy_view():
    f = v.ImgFrame()
    f.setCvFrame(bgr(), T.BGR888i)
    d = f.getData()
    assert np.shares_memory(d, f.getData())
    d[0] = 255 - d[0]
    assert f.getFrame()[0, 0, 0] == d[0]


@pytest.mark.parametrize("setter", ["setFrame", "setCvFrame"])
def test_writers_keep_no_reference_to_the_array(setter):
    image = bgr()
    before = sys.getrefcount(image)
    f = v.ImgFrame()
    if setter == "setFrame":
        assert f.setFrame(image) is f
    else:
        assert f.setCvFrame(image, T.BGR888i) is f
    assert sys.getrefcount(image) == before
    ref = weakref.ref(image)
    del image
    gc.collect()
    assert ref() is None
    assert len(f.getData()) == H * W * 3


def test_writers_read_strided_arrays_and_leave_them_unchanged():
    big = bgr()
    view = big[::2, ::2]
    kept = view.copy()
    f = v.ImgFrame()
    f.setCvFrame(view, T.BGR888i)
    assert (f.getCvFrame() == kept).all()
    assert (view == kept).all()
    f.setFrame(view)
    assert f.getData().tobytes() == kept.tobytes()


def test_set_frame_copies_bytes_and_leaves_the_layout():
    f = v.ImgFrame().setType(T.RAW16).setSize(3, 2)
    assert f.setFrame(np.full((2, 3), 0x0102, dtype=np.uint16)).setType(T.RAW16) is f
    assert f.getData().tolist()[:2] == [2, 1]
    assert (f.getWidth(), f.getHeight(), f.getType()) == (3, 2, T.RAW16)
    assert f.getFrame().tolist() == [[0x0102] * 3] * 2


def test_writers_install_new_memory_while_a_view_shares_it():
    f = v.ImgFrame()
    f.setCvFrame(np.zeros((H, W, 3), np.uint8), T.BGR888i)
    view = f.getData()
    f.setCvFrame(np.ones((H, W, 3), np.uint8), T.BGR888i)
    assert not view.any()  # the old bytes stay as they were
    assert f.getData().all()


def test_bad_arguments_are_type_errors_and_change_nothing():
    f = v.ImgFrame()
    f.setCvFrame(bgr(), T.BGR888i)
    data = f.getData().tobytes()
    for bad in ([1, 2, 3], "abc", np.zeros((2, 2), dtype=np.complex64), np.zeros((1,) * 33, np.uint8)):
        with pytest.raises(TypeError):
            f.setFrame(bad)
        with pytest.raises(TypeError):
            f.setCvFrame(bad, T.BGR888i)
    with pytest.raises(TypeError):
        f.setCvFrame(bgr(), 10)
    with pytest.raises(TypeError):
        f.setCvFrame(bgr())
    assert f.getData().tobytes() == data and f.getType() == T.BGR888i


def test_zero_area_frames_give_none():
    f = v.ImgFrame().setType(T.BGR888i)
    assert f.getFrame() is None and f.getCvFrame() is None
    f.setCvFrame(np.zeros((0, 0, 3), np.uint8), T.BGR888i)
    assert (f.getWidth(), f.getHeight(), len(f.getData())) == (0, 0, 0)


@pytest.mark.parametrize(
    "change, message",
    [
        ({"height": 49}, "ImgFrame BGR888i 64x49"),
        ({"width": 65}, "ImgFrame BGR888i 65x48"),
        ({"stride": 100}, "stride 100"),
        ({"stride": 10}, "stride"),
        ({"p1Offset": 8}, "need"),
        ({"type": T(40)}, "unknown type 40"),
        ({"type": T(-7)}, "unknown type -7"),
        ({"type": T.NONE}, "NONE"),
        ({"type": T.BITSTREAM}, "BITSTREAM"),
        ({"type": T.LUT4}, "LUT4"),
        ({"type": T.RAW32}, "RAW32"),
        ({"type": T.NV12, "width": 63}, "NV12"),
    ],
)
def test_declared_geometry_must_fit_the_bytes(change, message):
    f = v.ImgFrame()
    f.setCvFrame(bgr(), T.BGR888i)
    for field, value in change.items():
        setattr(f.fb, field, value)
    for call in (f.getFrame, f.getCvFrame):
        with pytest.raises(RuntimeError, match=message):
            call()


def test_types_without_a_writer_are_refused_by_name():
    f = v.ImgFrame()
    for t in (T.LUT2, T.BITSTREAM, T.NONE, T(40)):
        with pytest.raises(RuntimeError, match=str(t.value) if t.value == 40 else t.name):
            f.setCvFrame(bgr(), t)
    with pytest.raises(RuntimeError, match="1023"):
        f.setCvFrame(np.full((2, 2), 1024, np.uint16), T.RAW10)
    assert len(f.getData()) == 0


@pytest.mark.timeout(60)
def test_readers_and_writers_on_two_threads(python_run):
    # getFrame copies without the interpreter lock while the other thread replaces the pixels and resizes the frame.
    result = python_run(
        """
        import threading
        import numpy as np
        import vantrel as v
        f = v.ImgFrame()
        sizes = [(480, 640), (120, 160), (720, 1280)]
        f.setCvFrame(np.zeros(sizes[0] + (3,), np.uint8), v.ImgFrame.Type.BGR888i)
        stop = threading.Event()
        def writer():
            i = 0
            while not stop.is_set():
                h, w = sizes[i % 3]
                f.setCvFrame(np.full((h, w, 3), i % 251, np.uint8), v.ImgFrame.Type.BGR888i)
                if i % 7 == 0:
                    f.fb.height += 1  # briefly a geometry that does not fit
                i += 1
        t = threading.Thread(target=writer)
        t.start()
        seen = 0
        for _ in range(400):
            try:
                a = f.getFrame()
            except RuntimeError as e:
                assert "need" in str(e), e
                continue
            assert a.shape[:2] in [(h, w) for h, w in sizes]
            assert (a == a.flat[0]).all()
            seen += 1
        stop.set()
        t.join()
        print("ok", seen > 0)
        """
    )
    assert result.returncode == 0, result.stderr
    assert result.stdout.strip() == "ok True"


@pytest.mark.timeout(60)
def test_large_get_frame_lets_other_threads_run(python_run):
    result = python_run(
        """
        import threading, time
        import numpy as np
        import vantrel as v
        f = v.ImgFrame()
        f.setCvFrame(np.ones((4096, 4096, 3), np.uint8), v.ImgFrame.Type.BGR888i)
        ticks = []
        stop = threading.Event()
        def ticker():
            while not stop.is_set():
                ticks.append(time.perf_counter())
                time.sleep(0.0002)  # wakes wanting the lock, which it gets only while the copy has let it go
        t = threading.Thread(target=ticker)
        t.start()
        inside = 0
        for _ in range(5):
            time.sleep(0.01)
            start = time.perf_counter()
            f.getFrame()
            end = time.perf_counter()
            # Away from the edges of the call, where the ticker may run between bytecodes anyway.
            inside += sum(start + 0.002 < tick < end - 0.002 for tick in ticks)
        stop.set()
        t.join()
        print("ran during copies:", inside > 0)
        """
    )
    assert result.returncode == 0, result.stderr
    assert result.stdout.strip() == "ran during copies: True"
