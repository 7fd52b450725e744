import pytest
import vantrel as v

RECORDS = {
    v.MemoryInfo: {"remaining": 0, "used": 0, "total": 0},
    v.ChipTemperature: {"css": 0.0, "mss": 0.0, "upa": 0.0, "dss": 0.0, "average": 0.0},
    v.ChipTemperatureZQV4: {
        "cpuss": 0.0,
        "gpuss": 0.0,
        "mdmss": 0.0,
        "video": 0.0,
        "ddr": 0.0,
        "camera": 0.0,
        "average": 0.0,
    },
    v.CpuUsage: {"average": 0.0, "msTime": 0},
}


@pytest.mark.parametrize("record, defaults", RECORDS.items(), ids=lambda r: getattr(r, "__name__", ""))
def test_zero_defaults_and_single_constructor(record, defaults):
    obj = record()
    values = {name: getattr(obj, name) for name in defaults}
    assert values == defaults and all(type(values[n]) is type(defaults[n]) for n in defaults)
    with pytest.raises(TypeError):
        record(1)


@pytest.mark.parametrize("value", [-(2**63), -1, 2**63 - 1])
def test_memory_info_takes_the_signed_64_bit_range(value):
    info = v.MemoryInfo()
    info.total = value
    assert info.total == value


@pytest.mark.parametrize(
    "record, field, bad",
    [
        (v.MemoryInfo, "used", 2**63),
        (v.MemoryInfo, "remaining", 1.0),
        (v.CpuUsage, "msTime", 2**31),
        (v.CpuUsage, "msTime", -(2**31) - 1),
        (v.CpuUsage, "msTime", 2.0),
        (v.ChipTemperature, "css", "hot"),
    ],
)
def test_fields_refuse_values_out_of_their_type(record, field, bad):
    obj = record()
    with pytest.raises(TypeError):
        setattr(obj, field, bad)
    assert getattr(obj, field) == 0


def test_ms_time_limits_and_single_precision():
    usage = v.CpuUsage()
    usage.msTime = -(2**31)
    assert usage.msTime == -(2**31)
    usage.msTime = 2**31 - 1
    usage.average = 0.1
    assert usage.average == 0.10000000149011612
    temperature = v.ChipTemperatureZQV4()
    temperature.camera = 45  # ints convert to float
    assert temperature.camera == 45.0


def test_profiling_data_comes_only_from_the_core(hooks):
    with pytest.raises(TypeError):
        v.ProfilingData()
    data = hooks.profiling_data(10, 20)
    assert type(data) is v.ProfilingData and (data.numBytesWritten, data.numBytesRead) == (10, 20)
    data.numBytesRead = -1
    assert data.numBytesRead == -1
    with pytest.raises(TypeError):
        data.numBytesWritten = 2**63
    assert data.numBytesWritten == 10 and v.ProfilingData.__doc__ == ""
