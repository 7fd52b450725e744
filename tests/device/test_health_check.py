"""Health-check records and the health check of emulated and unreachable devices."""

import datetime

import pytest
import vantrel as v

Result = v.HealthCheckResult


@pytest.mark.parametrize(
    "enum, members",
    [
        (v.HealthCheckIssueType, [("Warning", 0), ("Error", 1)]),
        (
            v.HealthCheckIssueStage,
            [
                ("Connection", 0),
                ("DeviceAvailability", 1),
                ("UsbGeneration", 2),
                ("Bandwidth", 3),
                ("CameraFunctionality", 4),
                ("CameraCalibration", 5),
                ("ImuFunctionality", 6),
                ("ImuCalibration", 7),
                ("PowerSupply", 8),
            ],
        ),
        (
            v.UsbGeneration,
            [("UNKNOWN", 0), ("USB_1_0", 1), ("USB_1_1", 2), ("USB_2_0", 3), ("USB_3_0", 4), ("USB_3_1", 5)],
        ),
        (v.HealthCheckResult, [("NOT_RUN", 0), ("PASS", 1), ("FAIL", 2)]),
    ],
)
def test_enumerations(enum, members):
    assert [(name, int(member)) for name, member in enum.__members__.items()] == members
    # Members stay in their enumeration (a module attribute of the same name belongs to another one).
    assert [name for name, _ in members if isinstance(getattr(v, name, None), enum)] == []


def test_stage_and_enumeration_named_usb_generation_are_distinct():
    assert v.HealthCheckIssueStage.UsbGeneration is not v.UsbGeneration
    assert int(v.HealthCheckIssueStage.UsbGeneration) == 2


class TestConfig:
    def test_defaults(self):
        config = v.HealthCheckConfig()
        switches = [
            "checkUsbGeneration",
            "measureBandwidth",
            "verifyCameraFunctionality",
            "verifyCameraCalibration",
            "verifyImuFunctionality",
            "verifyImuCalibration",
            "verifyPowerSupply",
        ]
        assert all(getattr(config, name) is True for name in switches)
        assert config.powerSupplyCheckDuration == datetime.timedelta(seconds=20)

    @pytest.mark.parametrize(
        "value, expected",
        [
            (datetime.timedelta(microseconds=1500), datetime.timedelta(milliseconds=1)),
            (2.5, datetime.timedelta(seconds=2.5)),
            (datetime.timedelta(microseconds=-1), datetime.timedelta(0)),
        ],
    )
    def test_duration_is_whole_milliseconds(self, value, expected):
        assert v.HealthCheckConfig(powerSupplyCheckDuration=value).powerSupplyCheckDuration == expected
        config = v.HealthCheckConfig()
        config.powerSupplyCheckDuration = value
        assert config.powerSupplyCheckDuration == expected

    def test_integer_duration_is_refused(self):
        with pytest.raises(TypeError):
            v.HealthCheckConfig(powerSupplyCheckDuration=2)

    def test_positional_order_is_the_field_order(self):
        config = v.HealthCheckConfig(False, True, False)
        assert (config.checkUsbGeneration, config.measureBandwidth, config.verifyCameraFunctionality) == (
            False,
            True,
            False,
        )


class TestRecords:
    def test_issue(self):
        issue = v.HealthCheckIssue(v.HealthCheckIssueType.Error, v.HealthCheckIssueStage.Bandwidth, "slow")
        assert (issue.type, issue.stage, issue.message) == (
            v.HealthCheckIssueType.Error,
            v.HealthCheckIssueStage.Bandwidth,
            "slow",
        )
        with pytest.raises(TypeError):
            v.HealthCheckIssue()

    def test_metrics_defaults_and_text(self):
        metrics = v.HealthCheckMetrics()
        assert metrics.usbGeneration == v.UsbGeneration.UNKNOWN and metrics.bandwidthMbps == 0.0
        results = [
            metrics.cameraFunctionality,
            metrics.cameraCalibration,
            metrics.imuFunctionality,
            metrics.imuCalibration,
            metrics.powerSupplyFunctionality,
        ]
        assert results == [Result.NOT_RUN] * 5
        assert (metrics.deviceInUse, metrics.deviceInSetupMode, metrics.missingUdevRules, metrics.issues) == (
            False,
            False,
            False,
            [],
        )
        assert repr(metrics) == str(metrics) == metrics.toString()

    def test_bandwidth_is_a_32_bit_float(self):
        metrics = v.HealthCheckMetrics()
        metrics.bandwidthMbps = 0.1
        assert metrics.bandwidthMbps == 0.10000000149011612

    def test_issues_are_copied(self):
        metrics = v.HealthCheckMetrics()
        issue = v.HealthCheckIssue(v.HealthCheckIssueType.Warning, v.HealthCheckIssueStage.Connection, "a")
        metrics.issues = [issue]
        metrics.issues.append(issue)
        read = metrics.issues
        assert len(read) == 1
        metrics.issues = (issue, issue)
        assert len(metrics.issues) == 2
        assert read[0].message == "a"  # a copy, untouched by the replacement


class TestPerformHealthCheck:
    @pytest.mark.timeout(30)
    def test_an_emulated_device_passes_every_step(self, emulated_devices):
        metrics = v.DeviceBase.performHealthCheck(
            emulated_devices[0], v.HealthCheckConfig(powerSupplyCheckDuration=0.05)
        )
        assert metrics.usbGeneration == v.UsbGeneration.USB_3_0
        assert 0 < metrics.bandwidthMbps <= 4000
        assert [
            metrics.cameraFunctionality,
            metrics.cameraCalibration,
            metrics.imuFunctionality,
            metrics.imuCalibration,
            metrics.powerSupplyFunctionality,
        ] == [Result.PASS] * 5
        assert metrics.issues == [] and not metrics.deviceInUse

    @pytest.mark.timeout(30)
    def test_steps_can_be_left_out(self, emulated_devices):
        config = v.HealthCheckConfig(measureBandwidth=False, verifyPowerSupply=False)
        metrics = v.Device.performHealthCheck(deviceInfo=emulated_devices[1], config=config)
        assert metrics.bandwidthMbps == 0.0 and metrics.powerSupplyFunctionality == Result.NOT_RUN
        assert metrics.cameraFunctionality == Result.PASS

    def test_a_device_in_use(self, emulated_devices):
        with v.Device(emulated_devices[0]):
            metrics = v.DeviceBase.performHealthCheck(emulated_devices[0], v.HealthCheckConfig(verifyPowerSupply=False))
        assert metrics.deviceInUse is True
        assert [(i.type, i.stage) for i in metrics.issues] == [
            (v.HealthCheckIssueType.Error, v.HealthCheckIssueStage.DeviceAvailability)
        ]

    def test_an_unreachable_device(self, no_devices):
        metrics = v.DeviceBase.performHealthCheck(v.DeviceInfo("10.1.2.3"))
        assert [i.stage for i in metrics.issues] == [v.HealthCheckIssueStage.Connection]
        assert "no device transport" in metrics.issues[0].message
        assert metrics.cameraFunctionality == Result.NOT_RUN

    @pytest.mark.parametrize("args", [(None,), (v.DeviceInfo(), None)])
    def test_bad_arguments(self, args):
        with pytest.raises(TypeError):
            v.DeviceBase.performHealthCheck(*args)


@pytest.mark.timeout(60)
def test_ctrl_c_ends_a_health_check(ctrl_c_run):
    config = "v.HealthCheckConfig(powerSupplyCheckDuration=30.0)"
    call = f'v.DeviceBase.performHealthCheck(v.DeviceInfo("EMULATED-0000000001"), {config})'
    report = ctrl_c_run(call, env={"VANTREL_EMULATED_DEVICES": "1"})
    assert report["outcome"] == "interrupted"
    assert report["elapsed"] < 10
