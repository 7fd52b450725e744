import gc

import pytest
import vantrel as v

RECORDS = [
    "ddrMemoryUsage",
    "cmxMemoryUsage",
    "leonCssMemoryUsage",
    "leonMssMemoryUsage",
    "leonCssCpuUsage",
    "leonMssCpuUsage",
    "chipTemperature",
]
READINGS = [
    "gpuUtilizationPercent",
    "dspHvxActivityPercent",
    "dspHmxActivityPercent",
    "dspQ6LoadKcps",
    "powerSystemWatts",
    "powerProcessorWatts",
    "powerPoeWatts",
    "powerTofWatts",
]


def test_system_information_defaults():
    s = v.SystemInformation()
    assert (
        s.ddrMemoryUsage.total,
        s.cmxMemoryUsage.used,
        s.leonCssCpuUsage.average,
        s.leonMssCpuUsage.msTime,
        s.chipTemperature.average,
    ) == (0, 0, 0.0, 0, 0.0)
    assert len(s.getData()) == 0 and "SystemInformation(" in repr(s)


def test_record_fields_are_views_and_assignment_copies():
    s = v.SystemInformation()
    s.chipTemperature.average = 40.0
    assert s.chipTemperature.average == 40.0
    t = v.ChipTemperature()
    t.css = 1.0
    s.chipTemperature = t
    t.css = 2.0
    assert s.chipTemperature.css == 1.0
    s.ddrMemoryUsage.used = 5
    s.cmxMemoryUsage = s.ddrMemoryUsage
    s.ddrMemoryUsage.used = 6
    assert s.cmxMemoryUsage.used == 5
    ddr = v.SystemInformation().ddrMemoryUsage
    gc.collect()
    ddr.total = 3
    assert ddr.total == 3
    for bad in (None, {"used": 1}):
        with pytest.raises(TypeError):
            s.ddrMemoryUsage = bad


def test_zqv4_defaults():
    s = v.SystemInformationZQV4()
    assert [getattr(s, name) for name in READINGS] == [-1.0] * 8
    assert s.processMemoryUsage == 0 and s.cpuUsages == [] and s.chipTemperature.camera == 0.0


def test_zqv4_copied_and_viewed_fields():
    s = v.SystemInformationZQV4()
    ddr = s.ddrMemoryUsage
    ddr.used = 9
    assert s.ddrMemoryUsage.used == 0
    s.ddrMemoryUsage = ddr
    assert s.ddrMemoryUsage.used == 9
    cpu = s.cpuAvgUsage
    cpu.average = 3.0
    assert s.cpuAvgUsage.average == 0.0
    s.chipTemperature.average = 55.0
    assert s.chipTemperature.average == 55.0


def test_zqv4_cpu_usage_list():
    s = v.SystemInformationZQV4()
    s.cpuUsages.append(v.CpuUsage())
    assert s.cpuUsages == []
    given = [v.CpuUsage() for _ in range(3)]
    for i, c in enumerate(given):
        c.average = float(i)
    s.cpuUsages = given
    given[0].average = 99.0
    assert [c.average for c in s.cpuUsages] == [0.0, 1.0, 2.0]
    item = s.cpuUsages[2]
    item.average = 42.0
    assert s.cpuUsages[2].average == 42.0
    s.cpuUsages = (c for c in given[:1])  # any iterable the list conversion accepts
    item.average = 1.0  # a view of the replaced entry: never the new storage
    assert [c.average for c in s.cpuUsages] == [99.0]
    for bad in ("ab", [v.CpuUsage(), 1]):
        with pytest.raises(TypeError):
            s.cpuUsages = bad


def test_zqv4_numbers():
    s = v.SystemInformationZQV4()
    s.powerTofWatts = 5
    assert s.powerTofWatts == 5.0 and isinstance(s.powerTofWatts, float)
    for bad in (1.5, 2**63):
        with pytest.raises(TypeError):
            s.processMemoryUsage = bad
    with pytest.raises(TypeError):
        s.gpuUtilizationPercent = "x"


def test_benchmark_report_is_read_only():
    r = v.BenchmarkReport()
    assert (r.fps, r.timeTotal, r.numMessagesReceived, r.averageLatency, r.latencies) == (0.0, 0.0, 0.0, 0.0, [])
    assert isinstance(r.numMessagesReceived, float)
    r.latencies.append(1.0)
    assert r.latencies == []
    for name in ("fps", "timeTotal", "numMessagesReceived", "latencies", "averageLatency"):
        with pytest.raises(AttributeError):
            setattr(r, name, 1.0)
