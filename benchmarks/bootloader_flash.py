"""Throughput of flashing and reading back raw data on an emulated bootloader.

Writes 32 MiB with flashCustom at an offset of the emulated flash (with and
without a progress callable, which is called every 64 KiB) and reads it back
with readCustom, against writing and reading a plain file of the same size
(the file is read back from the page cache, so this compares memory paths).
Figures are medians in MiB/s; "ratio" is vantrel / file.

    .venv/bin/python benchmarks/bootloader_flash.py [--repeat N] [--mib N]

The test build is lean (-O1); for figures build an optimised module as
benchmarks/point_cloud.py describes.
"""

import argparse
import os
import tempfile

os.environ.setdefault("VANTREL_EMULATED_DEVICES", "1")

import vantrel as v  # noqa: E402  the variable is read by the core at each search
from timing import median_seconds  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--mib", type=int, default=32)
    args = parser.parse_args()
    size = args.mib * 1024 * 1024
    data = os.urandom(size)
    vector = v.VectorUInt8(data)
    memory = v.DeviceBootloader.Memory.FLASH
    offset = 16 * 1024 * 1024
    calls = [0]

    def progress(_):
        calls[0] += 1

    with tempfile.TemporaryDirectory() as folder, v.DeviceBootloader(v.DeviceInfo("EMULATED-0000000001")) as bl:
        path = os.path.join(folder, "data.bin")

        def file_write():
            with open(path, "wb") as f:
                f.write(data)

        def file_read():
            with open(path, "rb") as f:
                return f.read()

        def flash():
            assert bl.flashCustom(memory, offset, vector)[0]

        def flash_progress():
            assert bl.flashCustom(memory, offset, vector, progress)[0]

        def read():
            ok, _, back = bl.readCustom(memory, offset, size)
            assert ok and len(back) == size

        def read_progress():
            ok, _, back = bl.readCustom(memory, offset, size, progress)
            assert ok and len(back) == size

        mib = size / (1024 * 1024)
        write_ref = mib / median_seconds(file_write, args.repeat)
        read_ref = mib / median_seconds(file_read, args.repeat)
        print(f"{args.mib} MiB, median of {args.repeat}")
        for label, fn, ref in [
            ("flashCustom", flash, write_ref),
            ("flashCustom with progress", flash_progress, write_ref),
            ("readCustom", read, read_ref),
            ("readCustom with progress", read_progress, read_ref),
        ]:
            ours = mib / median_seconds(fn, args.repeat)
            print(f"  {label:<28} {ours:>8.0f} MiB/s   file {ref:>8.0f} MiB/s   ratio {ours / ref:5.2f}")
        flash()
        assert bytes(bl.readCustom(memory, offset, size)[2]) == data


if __name__ == "__main__":
    main()
