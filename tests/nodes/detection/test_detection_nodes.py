"""AprilTag, ImgDetectionsFilter, ObjectTracker and SegmentationParser running for
real on hand-made inputs, on the host and on an emulated device."""

import time
from datetime import timedelta

import numpy as np
import pytest
import vantrel as v
from support import take
from vantrel import node

pytestmark = pytest.mark.timeout(60)

WAIT = timedelta(seconds=10)


def grey_frame(image, seq=0):
    frame = v.ImgFrame()
    frame.setCvFrame(image, v.ImgFrame.Type.GRAY8)
    frame.setSequenceNum(seq)
    return frame


def test_apriltag_finds_a_printed_tag(host_or_device_pipeline, hooks):
    tag = hooks.render_apriltag(v.AprilTagConfig.Family.TAG_36H11, 5, 8)
    scene = np.full((240, 320), 255, np.uint8)
    scene[30 : 30 + tag.shape[0], 50 : 50 + tag.shape[1]] = tag
    detector = host_or_device_pipeline.create(node.AprilTag)
    detector.initialConfig.quadDecimate = 1
    images = detector.inputImage.createInputQueue()
    out, config = detector.out.createOutputQueue(), detector.outConfig.createOutputQueue()
    host_or_device_pipeline.start()
    images.send(grey_frame(scene, 3))
    tags = take(out)
    assert isinstance(tags, v.AprilTags) and tags.getSequenceNum() == 3
    (found,) = tags.aprilTags
    assert found.id == 5 and found.hamming == 0
    # The black border begins one white cell (8 px) inside the printed tag.
    assert (found.topLeft.x, found.topLeft.y) == pytest.approx((50 + 16, 30 + 16), abs=2)
    assert found.bottomRight.x > found.topLeft.x and found.bottomRight.y > found.topLeft.y
    assert take(config).quadDecimate == 1


def detections(boxes, seq=0):
    msg = v.ImgDetections()
    msg.detections = [v.ImgDetection(v.RotatedRect(v.Rect(*box)), conf, label) for box, conf, label in boxes]
    msg.setTransformation(v.ImgTransformation(100, 100))
    msg.setSequenceNum(seq)
    return msg


def test_filter_keeps_what_the_configuration_allows(host_or_device_pipeline):
    f = host_or_device_pipeline.create(node.ImgDetectionsFilter)
    f.initialConfig.setConfidenceRange(0.5).setWidthRange(0, 15)
    f.initialConfig.labelsToReject = [9]
    f.initialConfig.maxDetections = 2
    f.initialConfig.sortByConfidence = True
    inputs, configs, out = (
        f.inputs["cam"].createInputQueue(),
        f.inputConfig.createInputQueue(),
        f.out.createOutputQueue(),
    )
    host_or_device_pipeline.start()
    inputs.send(
        detections(
            [
                ((0, 0, 10, 10), 0.6, 1),
                ((0, 0, 20, 10), 0.9, 1),
                ((0, 0, 10, 10), 0.95, 9),
                ((0, 0, 10, 10), 0.3, 1),
                ((5, 5, 10, 10), 0.8, 2),
                ((6, 6, 10, 10), 0.7, 2),
            ],
            seq=8,
        )
    )
    result = take(out)
    assert [d.confidence for d in result.detections] == pytest.approx([0.8, 0.7])
    assert result.getSequenceNum() == 8
    replacement = v.ImgDetectionsFilterConfig()
    replacement.labelsToKeep = [1]
    configs.send(replacement)
    # The two input queues are independent: the configuration reaches the node
    # with one of the next rounds, and from then on every round uses it.
    labels, deadline = [], time.monotonic() + WAIT.total_seconds()
    while time.monotonic() < deadline:
        inputs.send(detections([((0, 0, 10, 10), 0.6, 1), ((5, 5, 10, 10), 0.8, 2)]))
        labels = [d.label for d in take(out).detections]
        if labels == [1]:
            break
        assert labels == [2, 1]
        time.sleep(0.02)
    assert labels == [1]


def test_filter_merges_duplicates_of_two_cameras():
    p = v.Pipeline(False)
    f = p.create(node.ImgDetectionsFilter)
    a, b, out = f.inputs["a"].createInputQueue(), f.inputs["b"].createInputQueue(), f.out.createOutputQueue()
    p.start()
    a.send(detections([((10, 10, 20, 20), 0.6, 1)]))
    b.send(detections([((12, 10, 20, 20), 0.8, 1), ((60, 60, 10, 10), 0.5, 1)]))
    assert [d.confidence for d in take(out).detections] == pytest.approx([0.8, 0.5])
    p.stop()


def test_filter_waits_for_a_source_mask_and_drops_hidden_boxes():
    p = v.Pipeline(False)
    f = p.create(node.ImgDetectionsFilter)
    inputs, masks, out = (
        f.inputs["a"].createInputQueue(),
        f.inputSourceMasks["a"].createInputQueue(),
        f.out.createOutputQueue(),
    )
    assert f.runOnHost()
    p.start()
    inputs.send(detections([((10, 10, 20, 20), 0.9, 1), ((70, 10, 20, 20), 0.8, 1)]))
    assert out.get(timedelta(milliseconds=200)) is None  # no mask yet
    shown = np.zeros((100, 100), np.uint8)
    shown[:, :50] = 255  # the left half is visible
    mask = v.ImgFrame()
    mask.setCvFrame(shown, v.ImgFrame.Type.GRAY8)
    masks.send(mask)
    assert [d.confidence for d in take(out).detections] == pytest.approx([0.9])
    p.stop()


def test_filter_refuses_a_source_mask_without_its_input():
    p = v.Pipeline(False)
    f = p.create(node.ImgDetectionsFilter)
    f.inputs["a"].createInputQueue()
    f.inputSourceMasks["b"].createInputQueue()
    with pytest.raises(RuntimeError, match=r"inputSourceMasks\['b'\] is linked but inputs\['b'\] is not"):
        p.start()


def test_tracker_keeps_identities(host_or_device_pipeline):
    tracker = host_or_device_pipeline.create(node.ObjectTracker)
    tracker.setTrackletBirthThreshold(2)
    tracker.setTrackletMaxLifespan(1)
    inputs, out = tracker.inputDetections.createInputQueue(), tracker.out.createOutputQueue()
    host_or_device_pipeline.start()
    statuses = []
    for frame in range(4):
        dx = 0.01 * frame
        boxes = [((0.1 + dx, 0.1, 0.1, 0.1), 0.9, 1), ((0.6 - dx, 0.6, 0.1, 0.1), 0.9, 2)]
        inputs.send(detections(boxes[:1] if frame == 3 else boxes, seq=frame))
        tracklets = take(out)
        assert tracklets.getSequenceNum() == frame
        statuses.append({t.id: t.status for t in tracklets.tracklets})
    S = v.Tracklet.TrackingStatus
    assert statuses[0] == {0: S.NEW, 1: S.NEW}
    assert statuses[2] == {0: S.TRACKED, 1: S.TRACKED}
    assert statuses[3] == {0: S.TRACKED, 1: S.LOST}


@pytest.mark.parametrize("tracker_type,expected_x", [("SHORT_TERM_KCF", 72), ("SHORT_TERM_IMAGELESS", 40)])
def test_tracker_follows_the_tracker_frame_without_detections(tracker_type, expected_x):
    texture = np.random.default_rng(7).integers(0, 256, (30, 30, 3), dtype=np.uint8)

    def frame_with_square_at(x, seq):
        image = np.full((120, 200, 3), 90, np.uint8)
        image[45:75, x : x + 30] = texture
        frame = v.ImgFrame()
        frame.setCvFrame(image, v.ImgFrame.Type.BGR888i)
        frame.setSequenceNum(seq)
        return frame

    p = v.Pipeline(False)
    tracker = p.create(node.ObjectTracker)
    tracker.setTrackerType(getattr(v.TrackerType, tracker_type))
    tracker.setTrackletBirthThreshold(1)
    frames, inputs, out = (
        tracker.inputTrackerFrame.createInputQueue(),
        tracker.inputDetections.createInputQueue(),
        tracker.out.createOutputQueue(),
    )
    seen = tracker.passthroughTrackerFrame.createOutputQueue()
    p.start()
    # Detected at x = 40 for three frames, then the square moves 8 px a frame and nothing is detected.
    # A later frame of another sequence number (the square far off) comes in between: the detections
    # take the frame of their own number.
    for seq, x in enumerate([40, 40, 40, 48, 56, 64, 72]):
        frames.send(frame_with_square_at(x, seq))
        frames.send(frame_with_square_at(150, 1000 + seq))
        take(seen), take(seen)  # the tracker has both frames before the detections are sent
        inputs.send(detections([((40 / 200, 45 / 120, 30 / 200, 30 / 120), 0.9, 1)] if x == 40 else [], seq=seq))
        (tracklet,) = take(out).tracklets
    p.stop()
    assert tracklet.status == v.Tracklet.TrackingStatus.LOST
    assert tracklet.roi.x * 200 == pytest.approx(expected_x, abs=3)


def test_segmentation_parser_masks_network_output(host_or_device_pipeline):
    parser = host_or_device_pipeline.create(node.SegmentationParser)
    parser.setLabels(["sky", "road", "car"])
    parser.setBackgroundClass(True)
    inputs, out = parser.input.createInputQueue(), parser.out.createOutputQueue()
    host_or_device_pipeline.start()
    scores = np.zeros((1, 3, 2, 3), np.float32)
    scores[0, :, 0, :] = [[0.8, 0.1, 0.1], [0.1, 0.8, 0.1], [0.1, 0.1, 0.8]]
    scores[0, :, 1, :] = [[0.1, 0.1, 0.8], [0.8, 0.1, 0.1], [0.1, 0.8, 0.1]]
    data = v.NNData()
    data.addTensor("scores", scores, dataType=v.TensorInfo.DataType.FP32)
    inputs.send(data)
    mask = take(out)
    assert isinstance(mask, v.SegmentationMask)
    np.testing.assert_array_equal(mask.getCvMask(), [[255, 1, 2], [1, 2, 255]])
    assert mask.getLabels() == ["sky", "road", "car"]
