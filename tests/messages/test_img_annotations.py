"""Image annotations: records, list classes, the message and its transformation."""

import gc

import pytest
import vantrel as v


def color_tuple(c):
    return (c.r, c.g, c.b, c.a)


@pytest.mark.parametrize(
    "cls, expected",
    [
        (v.CircleAnnotation, {"diameter": 0.0, "thickness": 1.0}),
        (v.PointsAnnotation, {"type": v.PointsAnnotationType.POINTS, "thickness": 1.0}),
        (v.TextAnnotation, {"fontSize": 12.0, "text": ""}),
    ],
)
def test_record_defaults(cls, expected):
    record = cls()
    for name, value in expected.items():
        assert getattr(record, name) == value
    for name in ("fillColor", "outlineColor", "textColor", "backgroundColor"):
        if hasattr(record, name):
            assert color_tuple(getattr(record, name)) == (0.0, 0.0, 0.0, 0.0)
    if hasattr(record, "position"):
        p = record.position
        assert (p.x, p.y, p.isNormalized()) == (0.0, 0.0, False)


@pytest.mark.parametrize(
    "name, value", [("UNKNOWN", 0), ("POINTS", 1), ("LINE_LOOP", 2), ("LINE_STRIP", 3), ("LINE_LIST", 4)]
)
def test_points_annotation_type_members(name, value):
    member = getattr(v.PointsAnnotationType, name)
    assert int(member) == value and member.name == name
    assert getattr(v, name) is member
    assert v.PointsAnnotationType(value) == member


def test_nothing_is_validated():
    circle = v.CircleAnnotation()
    circle.diameter = -4.0
    circle.thickness = -1.0
    color = v.Color()
    color.r = 7.0
    circle.fillColor = color
    assert (circle.diameter, circle.thickness, circle.fillColor.r) == (-4.0, -1.0, 7.0)


def test_list_fields_are_views_and_items_reference_the_layer():
    layer = v.ImgAnnotation()
    layer.circles.append(v.CircleAnnotation())
    assert len(layer.circles) == 1
    layer.circles[0].diameter = 5.0
    assert layer.circles[0].diameter == 5.0
    for item in layer.circles:
        item.thickness = 3.0
    assert layer.circles[0].thickness == 3.0


def test_item_view_survives_growth_and_replacement():
    layer = v.ImgAnnotation()
    layer.texts.append(v.TextAnnotation())
    first = layer.texts[0]
    for _ in range(100):  # would move the items of a plain vector
        layer.texts.append(v.TextAnnotation())
    first.text = "still here"
    assert layer.texts[0].text == "still here"
    layer.texts = []
    assert first.text == "still here" and len(layer.texts) == 0


def test_list_of_temporary_record_stays_usable():
    points = v.PointsAnnotation().points
    gc.collect()
    points.append(v.Point2f(1, 2))
    assert [(p.x, p.y) for p in points] == [(1.0, 2.0)]


def test_python_list_converts_but_tuple_does_not():
    pa = v.PointsAnnotation()
    pa.outlineColors = [v.Color(0.5, 0.5, 0.5)]
    assert isinstance(pa.outlineColors, v.VectorColor) and len(pa.outlineColors) == 1
    with pytest.raises(TypeError):
        pa.outlineColors = (v.Color(),)
    assert len(v.VectorColor((v.Color(),))) == 1
    pa.points = [v.Point2f(1, 2)]
    assert len(pa.points) == 1
    with pytest.raises(TypeError):
        pa.points = (v.Point2f(),)
    assert len(v.VectorPoint2f((v.Point2f(),))) == 1


@pytest.mark.parametrize(
    "list_cls, item_cls",
    [
        (v.VectorColor, v.Color),
        (v.VectorPoint2f, v.Point2f),
        (v.VectorCircleAnnotation, v.CircleAnnotation),
        (v.VectorPointsAnnotation, v.PointsAnnotation),
        (v.VectorTextAnnotation, v.TextAnnotation),
        (v.VectorImgAnnotation, v.ImgAnnotation),
    ],
)
def test_list_protocol(list_cls, item_cls):
    lst = list_cls()
    assert not lst and len(lst) == 0
    with pytest.raises(IndexError):
        lst.pop()
    lst.append(item_cls())
    lst.insert(0, item_cls())
    lst.insert(-1, item_cls())
    with pytest.raises(IndexError):
        lst.insert(5, item_cls())
    lst.extend([item_cls()])
    lst.extend(list_cls([item_cls()]))
    assert len(lst) == 5
    copy = list_cls(lst)
    assert len(copy) == 5 and len(lst[1:4]) == 3 and isinstance(lst[1:4], list_cls)
    del lst[::2]
    assert len(lst) == 2
    del lst[-1]
    assert len(lst) == 1 and len(copy) == 5
    with pytest.raises(IndexError):
        lst[1]
    with pytest.raises(IndexError):
        lst.pop(3)
    with pytest.raises(RuntimeError):
        lst[0:1] = list_cls()
    assert isinstance(lst.pop(0), item_cls)
    with pytest.raises(RuntimeError):
        lst.extend([item_cls(), 3])  # a bad item leaves the list as it was
    assert len(lst) == 0
    lst.clear()
    assert len(lst) == 0


def test_item_assignment_and_pop_copy():
    colors = v.VectorColor([v.Color(0.1, 0.2, 0.3)])
    view = colors[0]
    colors[0] = v.Color(0.9, 0.9, 0.9)
    assert colors[0].r == pytest.approx(0.9)
    assert view.r == pytest.approx(0.1)  # the old item, no longer in the list
    popped = colors.pop()
    popped.r = 0.0
    assert len(colors) == 0


def _replace_points(pa):
    pa.points = [v.Point2f(7, 7)]


@pytest.mark.parametrize(
    "change",
    [
        lambda pa: (pa.points.clear(), pa.points.append(v.Point2f(7, 7))),
        lambda pa: pa.points.__delitem__(0),
        _replace_points,
    ],
)
def test_point_items_are_copies_the_list_cannot_invalidate(change):
    pa = v.PointsAnnotation()
    pa.points = [v.Point2f(1, 2), v.Point2f(3, 4)]
    first, iterated = pa.points[0], next(iter(pa.points))
    change(pa)
    assert (first.x, first.y, iterated.x, iterated.y) == (1, 2, 1, 2)
    first.x = 9
    assert pa.points[0].x != 9


def test_message_constructors_copy_the_layers():
    layers = [v.ImgAnnotation(), v.ImgAnnotation()]
    message = v.ImgAnnotations(layers)
    layers.append(v.ImgAnnotation())
    layers[0].circles.append(v.CircleAnnotation())
    assert len(message.annotations) == 2
    assert len(message.annotations[0].circles) == 0
    assert len(v.ImgAnnotations().annotations) == 0
    with pytest.raises(TypeError):
        v.ImgAnnotations(annotations=layers)


def test_annotations_field_view_and_assignment():
    message = v.ImgAnnotations()
    message.annotations.append(v.ImgAnnotation())
    message.annotations[0].texts.append(v.TextAnnotation())
    message.annotations[0].texts[0].text = "hi"
    assert message.annotations[0].texts[0].text == "hi"
    message.annotations = [v.ImgAnnotation()]
    assert len(message.annotations[0].texts) == 0


def test_transformation_is_copied_in_and_out():
    message = v.ImgAnnotations()
    assert message.getTransformation() is None
    message.setTransformation(v.ImgTransformation(640, 480))
    got = message.getTransformation()
    assert got.getSize() == (640, 480)
    got.addCrop(0, 0, 10, 10)
    assert message.getTransformation().getSize() == (640, 480)
    message.setTransformation(None)
    assert message.getTransformation() is None
    assert not hasattr(message, "transformation")


def test_datatype_and_bases():
    class Mine(v.ImgAnnotations):
        pass

    assert v.ImgAnnotations().getDatatype() == v.DatatypeEnum.ImgAnnotations
    assert Mine().getDatatype() == v.DatatypeEnum.ImgAnnotations
    assert issubclass(v.ImgAnnotations, v.Buffer) and issubclass(v.ImgAnnotations, v.ProtoSerializable)


def test_visualization_override_through_the_core():
    class Self(v.ImgAnnotations):
        def getVisualizationMessage(self):
            return self

    class Bad(v.Buffer):
        def getVisualizationMessage(self):
            return 3

    message = Self([v.ImgAnnotation()])
    # The bound method dispatches through the core's virtual call to the override.
    assert v.Buffer.getVisualizationMessage(message) is message
    queue = v.MessageQueue(maxSize=2)
    queue.send(message)
    assert queue.get() is message
    with pytest.raises(RuntimeError):
        v.Buffer.getVisualizationMessage(Bad())


def test_save_and_load_round_trip(tmp_path):
    layer = v.ImgAnnotation()
    points = v.PointsAnnotation()
    points.type = v.LINE_LOOP
    points.points = [v.Point2f(1, 2), v.Point2f(3, 4)]
    layer.points.append(points)
    message = v.ImgAnnotations([layer])
    message.setSequenceNum(5)
    message.setTransformation(v.ImgTransformation(320, 240))
    message.save(tmp_path / "a.bin")

    loaded = v.ImgAnnotations()
    loaded.load(tmp_path / "a.bin")
    assert loaded.getSequenceNum() == 5
    got = loaded.annotations[0].points[0]
    assert got.type == v.LINE_LOOP and [(p.x, p.y) for p in got.points] == [(1, 2), (3, 4)]
    assert loaded.getTransformation().getSize() == (320, 240)


def test_layers_changed_while_read(hammer):
    message = v.ImgAnnotations([v.ImgAnnotation()])
    circles = message.annotations[0].circles

    def write():
        circles.append(v.CircleAnnotation())
        if len(circles) > 20:
            circles.clear()
        message.annotations[0].circles.extend([v.CircleAnnotation()])

    def read():
        for circle in circles:
            assert circle.thickness == 1.0
        len(message.annotations)
        circles[0:0]

    def replace():
        message.annotations = [v.ImgAnnotation()]
        message.annotations.append(v.ImgAnnotation())

    hammer(write, write, read, read, replace)
    # The replacing worker ends with two layers; the circles of the first are whole.
    assert len(message.annotations) == 2
    assert all(circle.thickness == 1.0 for circle in message.annotations[0].circles)


@pytest.mark.timeout(90)
def test_threads_reading_one_item_at_once_get_one_view(read_together):
    # A view's critical section guards the item it shows: two views of one item
    # would let two threads change it at once.
    messages = [v.ImgAnnotations([v.ImgAnnotation()]) for _ in range(600)]
    for seen in read_together(messages, lambda message: message.annotations[0].circles):
        assert all(view is seen[0] for view in seen)
