"""IMU readings: the IMU node reports accelerometer and gyroscope samples in
batches; the program prints, for each batch, how many samples it holds and
over how long, the mean acceleration (gravity included, in m/s^2) and the
mean rotation rate (rad/s).

Without a device, run it on an emulated one, whose IMU lies still: the
acceleration is gravity along z, the rotation close to zero:

    VANTREL_EMULATED_DEVICES=1 .venv/bin/python examples/imu_readings.py [--batches N] [--rate HZ]
"""

import argparse
from datetime import timedelta

import vantrel
from vantrel import node

WAIT = timedelta(seconds=10)


def mean(values: list[float]) -> float:
    return sum(values) / len(values)


def main() -> None:
    parser = argparse.ArgumentParser(description="IMU readings")
    parser.add_argument("--batches", type=int, default=5, help="number of batches to print")
    parser.add_argument("--rate", type=int, default=100, help="report rate of each sensor, in Hz")
    args = parser.parse_args()

    with vantrel.Pipeline() as pipeline:  # the first device found (an emulated one with VANTREL_EMULATED_DEVICES=1)
        imu = pipeline.create(node.IMU)
        imu.enableIMUSensor(
            [vantrel.IMUSensor.ACCELEROMETER_CALIBRATED, vantrel.IMUSensor.GYROSCOPE_CALIBRATED], args.rate
        )
        # Ten samples to a message: fewer messages than samples, each sample still timestamped.
        imu.setBatchReportThreshold(10)
        imu.setMaxBatchReports(10)
        readings = imu.out.createOutputQueue(8, False)
        pipeline.start()
        for _ in range(args.batches):
            message = readings.get(WAIT)
            if message is None:
                raise SystemExit(f"no IMU data within {WAIT.total_seconds():g} s")
            assert isinstance(message, vantrel.IMUData)  # what an IMU's output sends
            packets = message.packets
            accelerations = [packet.acceleroMeter for packet in packets]
            rotations = [packet.gyroscope for packet in packets]
            span = accelerations[-1].getTimestamp() - accelerations[0].getTimestamp()
            acceleration = ", ".join(f"{mean([getattr(a, axis) for a in accelerations]):.2f}" for axis in "xyz")
            rotation = ", ".join(f"{mean([getattr(r, axis) for r in rotations]):.3f}" for axis in "xyz")
            print(
                f"batch {message.getSequenceNum()}: {len(packets)} samples over {span.total_seconds() * 1000:.0f} ms, "
                f"acceleration ({acceleration}) m/s^2, rotation ({rotation}) rad/s"
            )


if __name__ == "__main__":
    main()
