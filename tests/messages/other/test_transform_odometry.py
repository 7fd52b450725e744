import gc
import math

import numpy as np
import pytest
import vantrel as v

IDENTITY = [[1.0 if i == j else 0.0 for j in range(4)] for i in range(4)]


def test_transform_matrix_is_zero_and_copied():
    t = v.Transform()
    assert t.matrix == [[0.0] * 4] * 4
    read = t.matrix
    read[0][0] = 5.0
    assert t.matrix[0][0] == 0.0
    t.matrix = [[1, 2, 3, 4]] * 4
    assert t.matrix[3] == [1.0, 2.0, 3.0, 4.0] and isinstance(t.matrix[0][0], float)
    t.matrix = np.arange(16.0).reshape(4, 4)
    assert t.matrix[2] == [8.0, 9.0, 10.0, 11.0]


@pytest.mark.parametrize(
    "bad", [[[1, 2, 3]] * 4, [[1, 2, 3, 4]] * 3, "abcd", np.arange(16.0), None, [[1, 2, 3, "x"]] * 4]
)
def test_transform_matrix_refuses_other_shapes(bad):
    t = v.Transform()
    t.matrix = IDENTITY
    with pytest.raises(TypeError):
        t.matrix = bad
    assert t.matrix == IDENTITY


def test_default_transform_data_is_the_identity_pose():
    d = v.TransformData()
    assert d.transform.matrix == IDENTITY
    q = d.getQuaternion()
    assert (q.qx, q.qy, q.qz, q.qw) == (0.0, 0.0, 0.0, 1.0)


def test_constructor_forms():
    t = v.Transform()
    t.matrix = IDENTITY
    from_transform = v.TransformData(t)
    t.matrix = [[2.0] * 4] * 4
    assert from_transform.transform.matrix == IDENTITY  # a copy
    assert v.TransformData(data=np.eye(4) * 3).transform.matrix[1][1] == 3.0
    quaternion = v.TransformData(1, 2, 3, 0, 0, math.sin(0.35), math.cos(0.35))
    euler = v.TransformData(x=1, y=2, z=3, roll=0, pitch=0, yaw=0.7)
    assert np.allclose(quaternion.transform.matrix, euler.transform.matrix, atol=1e-15)
    tr = euler.getTranslation()
    assert (tr.x, tr.y, tr.z) == (1.0, 2.0, 3.0)
    e = euler.getRotationEuler()
    assert (e.x, e.y) == (0.0, 0.0) and e.z == pytest.approx(0.7, abs=1e-15)


@pytest.mark.parametrize("args", [(None,), (1, 2, 3), (np.arange(16.0),), ([[1, 2, 3]] * 3,)])
def test_unmatched_constructor_arguments(args):
    with pytest.raises(TypeError):
        v.TransformData(*args)


def test_zero_quaternion_is_refused():
    with pytest.raises(ValueError, match="describes no rotation"):
        v.TransformData(0, 0, 0, 0, 0, 0, 0)


@pytest.mark.parametrize(
    "q", [(0.1, -0.2, 0.3, 0.9), (0.5, 0.5, 0.5, 0.5), (-0.7, 0.1, 0.05, 0.2), (0.0, 0.999, 0.0, 0.0447)]
)
def test_quaternion_round_trip(q):
    n = math.sqrt(sum(c * c for c in q))
    got = v.TransformData(0, 0, 0, *q).getQuaternion()
    assert (got.qx, got.qy, got.qz, got.qw) == pytest.approx([c / n for c in q], abs=1e-14)


@pytest.mark.parametrize("rpy", [(0.1, 0.2, 0.3), (-3.0, 1.4, 3.1), (2.5, -1.5, -0.4)])
def test_euler_round_trip_and_agreement_with_quaternion(rpy):
    d = v.TransformData(0, 0, 0, *rpy)
    e = d.getRotationEuler()
    assert (e.x, e.y, e.z) == pytest.approx(rpy, abs=1e-12)
    q = d.getQuaternion()
    again = v.TransformData(0, 0, 0, q.qx, q.qy, q.qz, q.qw)
    assert np.allclose(again.transform.matrix, d.transform.matrix, atol=1e-14)


def test_matrix_without_rotation_has_no_angles():
    d = v.TransformData(v.Transform())
    with pytest.raises(RuntimeError, match="holds no rotation"):
        d.getQuaternion()
    assert d.getTranslation().x == 0.0


def test_transform_property_is_a_view_that_keeps_the_message():
    d = v.TransformData(1, 2, 3, 0, 0, 0)
    view = d.transform
    view.matrix = [[9.0] * 4] * 4
    assert d.transform.matrix[0][0] == 9.0
    del d
    gc.collect()
    assert view.matrix[3][3] == 9.0
    other = v.TransformData()
    other.transform = view
    view.matrix = IDENTITY
    assert other.transform.matrix[0][0] == 9.0
    with pytest.raises(TypeError):
        other.transform = None


def test_getters_return_independent_values():
    d = v.TransformData(1, 2, 3, 0, 0, 0)
    p = d.getTranslation()
    p.x = 100.0
    assert d.getTranslation().x == 1.0
    assert repr(d) == "TransformData(x=1, y=2, z=3, qx=0, qy=0, qz=0, qw=1)"


def test_odometry_defaults_and_constructor():
    o = v.Odometry()
    assert (o.velocity.x, o.velocity.y, o.velocity.z) == (0.0, 0.0, 0.0)
    assert o.transform.matrix == IDENTITY and isinstance(o, v.TransformData)
    speed = v.Point3d(1, 2, 3)
    moving = v.Odometry(0, 0, 1, 0, 0, 0, 1, speed)
    speed.x = 50.0
    assert moving.velocity.x == 1.0 and moving.getTranslation().z == 1.0 and moving.getQuaternion().qw == 1.0
    assert repr(moving) == "Odometry(x=0, y=0, z=1, qx=0, qy=0, qz=0, qw=1, velocity=(1, 2, 3))"
    keywords = v.Odometry(x=0, y=0, z=0, qx=0, qy=0, qz=0, qw=1, velocity=v.Point3d())
    assert keywords.getTranslation().x == 0.0


@pytest.mark.parametrize("args", [(0, 0, 0, 0, 0, 0, 1), (0, 0, 0, 0, 0, 0), (0, 0, 0, 0, 0, 0, 1, None)])
def test_odometry_refuses_transform_data_forms(args):
    with pytest.raises(TypeError):
        v.Odometry(*args)


def test_velocity_is_a_view_that_keeps_the_message():
    o = v.Odometry()
    view = o.velocity
    view.x = 4.0
    assert o.velocity.x == 4.0
    del o
    gc.collect()
    assert view.x == 4.0
    o2 = v.Odometry()
    with pytest.raises(TypeError):
        o2.velocity = None
