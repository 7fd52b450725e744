import gc
import math

import pytest
import vantrel as v

IDENTITY = [[1.0, 0.0, 0.0], [0.0, 1.0, 0.0], [0.0, 0.0, 1.0]]
K = [[1000.0, 0.0, 640.0], [0.0, 1000.0, 400.0], [0.0, 0.0, 1.0]]


def P(x, y):
    """An absolute pixel point (never taken as normalized)."""
    return v.Point2f(x, y, False)


def xy(p):
    return (p.x, p.y)


def flat(matrix):
    return [value for row in matrix for value in row]


def test_class_surface():
    assert [b.__name__ for b in v.ImgTransformation.__mro__[1:]] == ["pybind11_object", "object"]  # no message base
    t = v.ImgTransformation()
    with pytest.raises(AttributeError):
        t.anything = 1  # no attribute dictionary
    assert t != v.ImgTransformation() and t == t  # identity comparison


def test_default_state():
    t = v.ImgTransformation()
    assert t.getSize() == (0, 0) and t.getSourceSize() == (0, 0)
    for getter in (
        "getTransformationMatrix",
        "getTransformationMatrixInv",
        "getMatrix",
        "getMatrixInv",
        "getSourceIntrinsicMatrix",
        "getSourceIntrinsicMatrixInv",
    ):
        assert getattr(t, getter)() == IDENTITY
    assert t.getDistortionModel() == v.CameraModel.Perspective
    assert t.getDistortionCoefficients() == [] and t.getSrcCrops() == []
    e = t.getExtrinsics()
    assert (
        e.rotationMatrix == []
        and e.toCameraSocket == v.CameraBoardSocket.AUTO
        and e.lengthUnit == v.LengthUnit.CENTIMETER
    )
    assert not t.isValid()


def test_constructors():
    a, b = v.ImgTransformation(640, 400), v.ImgTransformation(640, 400, 640, 400)
    assert a.isEqualTransformation(b)
    c = v.ImgTransformation(1920, 1080, 640, 400)
    assert (c.getSourceSize(), c.getSize()) == ((1920, 1080), (640, 400))
    k = v.ImgTransformation(1280, 800, ((1000, 0, 640), (0, 1000, 400), (0, 0, 1)))  # tuples and ints
    assert k.getSourceIntrinsicMatrix() == K
    inv = k.getSourceIntrinsicMatrixInv()
    assert inv[0][0] == pytest.approx(1e-3) and inv[0][2] == pytest.approx(-0.64)
    d = v.ImgTransformation(1280, 800, K, v.CameraModel.Fisheye, [0.1, 0.01])
    assert d.getDistortionModel() == v.CameraModel.Fisheye
    assert d.getDistortionCoefficients() == pytest.approx([0.1, 0.01])
    ext = v.Extrinsics()
    ext.toCameraSocket = v.CameraBoardSocket.CAM_B
    e = v.ImgTransformation(1280, 800, K, v.CameraModel.Perspective, [], ext)
    ext.toCameraSocket = v.CameraBoardSocket.CAM_C
    assert e.getExtrinsics().toCameraSocket == v.CameraBoardSocket.CAM_B


@pytest.mark.parametrize(
    "args",
    [
        (-1, 400),
        (640, -400),
        (640, 400, [[1, 0, 0], [0, 1, 0]]),
        (640, 400, [[1, 0, 0, 0], [0, 1, 0], [0, 0, 1]]),
        (640, 400, [[1, 0, 0], [0, 1, 0], [0, 0, "x"]]),
        (640, 400, K, 0, []),
        (1.5, 2),
    ],
)
def test_constructor_refuses_bad_arguments(args):
    with pytest.raises(TypeError):
        v.ImgTransformation(*args)


def test_singular_intrinsics_are_accepted_but_invalid():
    t = v.ImgTransformation(640, 400, [[1, 0, 0], [0, 0, 0], [0, 0, 1]])
    assert not t.isValid()
    with pytest.raises(RuntimeError, match="singular"):
        t.remapPointTo(v.ImgTransformation(640, 400, K), P(1, 1))


def test_builders_return_the_same_object():
    t = v.ImgTransformation(1920, 1080)
    assert t.addCrop(0, 0, 1280, 720) is t
    assert t.addScale(0.5, 0.5).addFlipHorizontal().addFlipVertical() is t
    assert t.addPadding(1, 2, 3, 4).addRotation(10, P(5, 5)).addTransformation(IDENTITY) is t
    assert t.setSize(10, 10).setSourceSize(20, 20).setIntrinsicMatrix(K) is t
    assert t.setDistortionModel(v.CameraModel.Perspective).setDistortionCoefficients([]) is t
    assert t.setExtrinsics(v.Extrinsics()).rebaseExtrinsics(v.Extrinsics()).addSrcCrops([]) is t


def test_hand_computed_crop_flip_scale_padding():
    t = v.ImgTransformation(1920, 1080)
    t.addCrop(100, 50, 640, 480)
    assert t.getSize() == (640, 480)
    assert xy(t.transformPoint(P(200, 150))) == pytest.approx((100, 100))
    t.addFlipHorizontal()  # x -> 640 - x
    assert xy(t.transformPoint(P(200, 150))) == pytest.approx((540, 100))
    t.addFlipVertical()  # y -> 480 - y
    assert xy(t.transformPoint(P(200, 150))) == pytest.approx((540, 380))
    t.addScale(0.5, 0.25)
    assert t.getSize() == (320, 120)
    assert xy(t.transformPoint(P(200, 150))) == pytest.approx((270, 95))
    t.addPadding(10, 20, 30, 40)  # top, bottom, left, right
    assert t.getSize() == (390, 150)
    assert xy(t.transformPoint(P(200, 150))) == pytest.approx((300, 105))
    assert xy(t.invTransformPoint(P(300, 105))) == pytest.approx((200, 150), abs=1e-3)
    assert flat(t.getTransformationMatrix()) == pytest.approx(flat([[-0.5, 0, 400], [0, -0.25, 142.5], [0, 0, 1]]))


@pytest.mark.parametrize(
    "angle, point, expected",
    [
        (90, (60, 50), (50, 60)),  # clockwise on screen: right of the centre goes below it
        (90, (50, 40), (60, 50)),
        (180, (0, 0), (100, 100)),
        (-90, (60, 50), (50, 40)),
        (45, (50 + math.sqrt(2) * 10, 50), (60, 60)),
    ],
)
def test_rotation_about_a_point(angle, point, expected):
    t = v.ImgTransformation(100, 100).addRotation(angle, P(50, 50))
    assert xy(t.transformPoint(P(*point))) == pytest.approx(expected, abs=1e-4)
    assert t.getSize() == (100, 100)


def test_normalized_points_are_fractions_of_their_image():
    t = v.ImgTransformation(1000, 500).addCrop(0, 0, 500, 250)
    p = t.transformPoint(v.Point2f(0.25, 0.25))
    assert p.isNormalized() and xy(p) == pytest.approx((0.5, 0.5))
    back = t.invTransformPoint(p)
    assert xy(back) == pytest.approx((0.25, 0.25))
    u = v.ImgTransformation(200, 100).addRotation(180, v.Point2f(0.5, 0.5))
    assert xy(u.transformPoint(P(0, 0))) == pytest.approx((200, 100), abs=1e-4)


def test_compositions_round_trip():
    t = v.ImgTransformation(1280, 800, K)
    (
        t.addCrop(33, 17, 901, 633)
        .addRotation(23.5, P(400, 300))
        .addScale(0.75, 1.25)
        .addFlipHorizontal()
        .addPadding(5, 7, 11, 13)
    )
    for x in (0.0, 100.0, 640.5, 1279.0):
        for y in (3.0, 400.0, 799.0):
            back = t.invTransformPoint(t.transformPoint(P(x, y)))
            assert xy(back) == pytest.approx((x, y), abs=2e-3)
    m, inv = t.getTransformationMatrix(), t.getTransformationMatrixInv()
    product = [[sum(m[i][k] * inv[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
    assert flat(product) == pytest.approx(flat(IDENTITY), abs=1e-4)
    assert t.isValid()
    assert t.getIntrinsicMatrix()[0][0] == pytest.approx(-1000 * 0.75 * math.cos(math.radians(23.5)), rel=1e-5)


def test_rectangles_map_through_their_corners():
    t = v.ImgTransformation(100, 100).addRotation(90, P(50, 50))
    r = t.transformRect(v.RotatedRect(P(60, 50), v.Size2f(20, 10, False), 0))
    assert (r.center.x, r.center.y, r.size.width, r.size.height, r.angle) == pytest.approx(
        (50, 60, 20, 10, 90), abs=1e-4
    )
    back = t.invTransformRect(r)
    assert (back.center.x, back.center.y, back.size.width) == pytest.approx((60, 50, 20), abs=1e-4)
    crop = v.ImgTransformation(200, 100).addCrop(50, 0, 100, 100)
    n = crop.transformRect(v.RotatedRect(v.Point2f(0.5, 0.5, True), v.Size2f(0.25, 0.5, True), 0))
    assert n.isNormalized() and (n.center.x, n.size.width) == pytest.approx((0.5, 0.5))


@pytest.mark.parametrize(
    "step",
    [
        lambda t: t.addCrop(0, 0, 0, 10),
        lambda t: t.addPadding(-60, -60, 0, 0),
        lambda t: t.addScale(0, 1),
        lambda t: t.addScale(1, float("nan")),
        lambda t: t.addRotation(float("inf"), P(0, 0)),
    ],
)
def test_bad_steps_are_value_errors_and_change_nothing(step):
    t = v.ImgTransformation(100, 100)
    with pytest.raises(ValueError):
        step(t)
    assert t.isEqualTransformation(v.ImgTransformation(100, 100))


def test_bad_arguments_are_type_errors():
    t = v.ImgTransformation(100, 100)
    with pytest.raises(TypeError):
        t.addCrop(0, 0, 2**31, 10)
    with pytest.raises(TypeError):
        t.addTransformation([[1, 0], [0, 1]])
    with pytest.raises(TypeError):
        t.remapPointTo(None, P(1, 1))
    with pytest.raises(TypeError):
        t.getSrcMaskPt(-1, 0)
    with pytest.raises(RuntimeError, match="singular"):
        t.addTransformation([[0, 0, 0], [0, 0, 0], [0, 0, 1]])
    with pytest.raises(RuntimeError, match="without a size"):
        v.ImgTransformation().addFlipHorizontal()


def test_masks_follow_crops_and_padding():
    t = v.ImgTransformation(100, 80).addCrop(20, 10, 40, 30).addPadding(5, 5, 5, 5)
    crops = t.getSrcCrops()
    assert len(crops) == 1 and (crops[0].center.x, crops[0].center.y, crops[0].size.width) == pytest.approx(
        (40, 25, 40)
    )
    assert [t.getDstMaskPt(x, 20) for x in (4, 5, 44, 45, 60)] == [False, True, True, False, False]
    assert [t.getSrcMaskPt(x, 20) for x in (19, 20, 59, 60, 100)] == [False, True, True, False, False]
    t.addSrcCrops([v.RotatedRect(P(30, 25), v.Size2f(20, 30, False), 0)])
    assert t.getSrcMaskPt(30, 20) and not t.getSrcMaskPt(45, 20)


def test_fields_of_view():
    t = v.ImgTransformation(1280, 800, K)
    assert t.getHFov() == pytest.approx(math.degrees(2 * math.atan(0.64)), abs=1e-3)
    assert t.getVFov() == pytest.approx(math.degrees(2 * math.atan(0.4)), abs=1e-3)
    assert (
        t.getDFov() == t.getDFov(False) == pytest.approx(math.degrees(2 * math.atan(math.hypot(0.64, 0.4))), abs=1e-3)
    )
    t.addCrop(320, 0, 640, 800).addScale(0.5, 0.5)
    assert t.getHFov() == pytest.approx(math.degrees(2 * math.atan(0.32)), abs=1e-3)
    assert t.getHFov(source=True) == pytest.approx(math.degrees(2 * math.atan(0.64)), abs=1e-3)
    with pytest.raises(RuntimeError, match="no size"):
        v.ImgTransformation().getVFov()


def test_remapping_between_images_of_one_camera():
    full = v.ImgTransformation(1280, 800, K)
    left = v.ImgTransformation(1280, 800, K).addCrop(0, 0, 640, 800)
    right = v.ImgTransformation(1280, 800, K).addCrop(640, 0, 640, 800).addScale(0.5, 0.5)
    assert xy(left.remapPointTo(right, P(600, 100))) == pytest.approx((-20, 50))
    assert xy(right.remapPointTo(full, P(10, 10))) == pytest.approx((660, 20))
    assert xy(full.remapPointFrom(right, P(10, 10))) == pytest.approx((660, 20))
    assert xy(full.remapPointFrom(**{"from": right, "point": P(10, 10)})) == pytest.approx((660, 20))
    r = left.remapRectTo(right, v.RotatedRect(P(600, 100), v.Size2f(40, 20, False), 0))
    assert (r.center.x, r.center.y, r.size.width, r.size.height) == pytest.approx((-20, 50, 20, 10))
    back = right.remapRectFrom(left, v.RotatedRect(P(600, 100), v.Size2f(40, 20, False), 0))
    assert back.center.x == pytest.approx(-20)


def test_remapping_and_projection_across_cameras():
    turned = v.Extrinsics([[0, 0, -1], [0, 1, 0], [1, 0, 0]], v.Point3f(0, 0, 0), v.CameraBoardSocket.CAM_A)
    full = v.ImgTransformation(1280, 800, K)
    other = v.ImgTransformation(1280, 800, K, v.CameraModel.Perspective, [], turned)
    seen = other.remapPointTo(full, P(1640, 400))  # 45 degrees right of `other` is 45 degrees left of `full`
    assert xy(seen) == pytest.approx((-360, 400), abs=1e-2)
    assert xy(full.remapPointTo(other, seen)) == pytest.approx((1640, 400), abs=1e-2)
    with pytest.raises(RuntimeError, match="behind"):
        full.remapPointTo(other, P(1640, 400))  # 45 degrees right of `full` lies behind `other`

    shifted = v.Extrinsics([[1, 0, 0], [0, 1, 0], [0, 0, 1]], v.Point3f(-10, 0, 0), v.CameraBoardSocket.CAM_A)
    target = v.ImgTransformation(1280, 800, K, v.CameraModel.Perspective, [], shifted)
    assert xy(full.project3DPoint(v.Point3f(100, -50, 1000))) == pytest.approx((740, 350))
    moved = full.remap3DPointTo(target, v.Point3f(0, 0, 1000))
    assert (moved.x, moved.y, moved.z) == pytest.approx((100, 0, 1000))
    assert target.remap3DPointFrom(full, v.Point3f(0, 0, 1000)).x == pytest.approx(100)
    assert xy(full.project3DPointTo(target, v.Point3f(0, 0, 1000))) == pytest.approx((740, 400))
    assert xy(target.project3DPointFrom(full, v.Point3f(0, 0, 1000))) == pytest.approx((740, 400))
    point = P(640, 400)
    projected = full.projectPointTo(target, point, 500)
    assert xy(projected) == pytest.approx((840, 400))
    assert xy(point) == (640, 400)  # the argument is never changed
    assert full.projectPointTo(to=target, point=point, depth=1500).x == pytest.approx(640 + 1000 * 100 / 1500)
    rect = full.projectRectTo(target, v.RotatedRect(P(640, 400), v.Size2f(100, 50, False), 0), 2000)
    assert (rect.center.x, rect.size.width) == pytest.approx((690, 100))
    assert full.getTranslationVectorTo(target) == pytest.approx([10, 0, 0])
    assert full.getTranslationVectorTo(target, False, v.LengthUnit.CENTIMETER) == pytest.approx([10, 0, 0])
    assert full.getTranslationVectorTo(target, sourceUnit=v.LengthUnit.METER) == pytest.approx([0.1, 0, 0])
    assert full.getRotationMatrixTo(target) == IDENTITY
    m = full.getExtrinsicsTransformationMatrixTo(target, sourceUnit=v.LengthUnit.MILLIMETER)
    assert len(m) == 4 and m[0][3] == pytest.approx(100) and m[3] == [0, 0, 0, 1]


def test_distorted_camera_remaps_along_its_viewing_rays():
    camera = v.ImgTransformation(1280, 800, K, v.CameraModel.Perspective, [-0.25, 0.08, 0.001, -0.0015, -0.01])
    pinhole = v.ImgTransformation(1280, 800, K)
    p = v.Point3f(-300, 200, 900)
    distorted = camera.project3DPoint(p)
    assert xy(distorted) != pytest.approx(xy(pinhole.project3DPoint(p)), abs=1)
    assert xy(camera.remapPointTo(pinhole, distorted)) == pytest.approx(xy(pinhole.project3DPoint(p)), abs=1e-2)


def test_validity_equality_and_alignment():
    a = v.ImgTransformation(1280, 800, K)
    b = v.ImgTransformation(1280, 800, K)
    assert a.isEqualTransformation(b) and a.isAlignedTo(b) and a.isValid()
    b.addCrop(0, 0, 1280, 800)  # same geometry, recorded crop
    assert not a.isEqualTransformation(b) and a.isAlignedTo(b)
    b.addFlipHorizontal()
    assert not a.isAlignedTo(b)
    assert a.isEqualTransformation(a) and a.isAlignedTo(to=a)


def test_reads_are_copies():
    t = v.ImgTransformation(100, 100, K, v.CameraModel.Perspective, [0.1])
    t.addCrop(0, 0, 50, 50)
    t.getExtrinsics().toCameraSocket = v.CameraBoardSocket.CAM_C
    assert t.getExtrinsics().toCameraSocket == v.CameraBoardSocket.AUTO
    t.getDistortionCoefficients().append(5)
    t.getSrcCrops().clear()
    assert len(t.getDistortionCoefficients()) == 1 and len(t.getSrcCrops()) == 1
    m = t.getTransformationMatrix()
    m[0][0] = 7
    assert t.getTransformationMatrix()[0][0] == 1


def test_rebased_extrinsics_compose():
    ext = v.Extrinsics([[0, -1, 0], [1, 0, 0], [0, 0, 1]], v.Point3f(1, 0, 0), v.CameraBoardSocket.CAM_B)
    t = v.ImgTransformation(640, 400, K, v.CameraModel.Perspective, [], ext)
    t.rebaseExtrinsics(
        v.Extrinsics(
            [[1, 0, 0], [0, 1, 0], [0, 0, 1]], v.Point3f(0, 20, 0), v.CameraBoardSocket.CAM_A, v.LengthUnit.MILLIMETER
        )
    )
    e = t.getExtrinsics()
    assert e.toCameraSocket == v.CameraBoardSocket.CAM_A and e.lengthUnit == v.LengthUnit.MILLIMETER
    assert (e.translation.x, e.translation.y) == pytest.approx((10, 20))


def test_repr_is_the_core_text():
    assert repr(v.ImgTransformation(4, 3)) == (
        "ImgTransformation(size=4x3, sourceSize=4x3, matrix=[[1, 0, 0], [0, 1, 0], [0, 0, 1]], "
        "sourceIntrinsicMatrix=[[1, 0, 0], [0, 1, 0], [0, 0, 1]], distortionModel=Perspective, "
        "distortionCoefficients=[], srcCrops=0)"
    )


def test_view_of_a_transformable_message_outlives_clearing_it():
    # A view taken from the message's transformation keeps reading valid memory
    # when the message's transformation is cleared or replaced.
    msg = v.TransformableBuffer()
    msg.setTransformation(v.ImgTransformation(1920, 1080).addCrop(0, 0, 640, 480))
    view = msg.transformation
    msg.transformation = None
    gc.collect()
    assert view.getSize() == (640, 480)
    assert msg.getTransformation() is None
    frame = v.ImgFrame()
    frame_view = frame.transformation
    frame.setTransformation(v.ImgTransformation(8, 6))
    del frame
    gc.collect()
    assert frame_view.getSize() == (8, 6)
