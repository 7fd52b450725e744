"""A host-only pipeline: a Python ThreadedHostNode produces readings, a
Python HostNode turns each into a smoothed value, and the main thread reads
the results from an output queue. Prints what was processed and the rate.

    scripts/demo.sh [--messages N]
"""
import argparse
import math
import time

import vantrel


class SensorProducer(vantrel.node.ThreadedHostNode):
    """Produces `count` readings of a noisy sine wave, one Buffer each (the
    reading as eight decimal digits in the data, its index as sequence number)."""

    def __init__(self, count):
        super().__init__()
        self.count = count
        self.output = self.createOutput()

    def run(self):
        for index in range(self.count):
            if not self.isRunning():
                break
            value = math.sin(index / 20.0) + 0.1 * math.sin(index * 7.3)
            message = vantrel.Buffer()
            message.setSequenceNum(index)
            message.setData(f"{value:+.5f}".encode())
            self.output.send(message)


class Smoother(vantrel.node.HostNode):
    """Keeps an exponential moving average of the readings it is given."""

    def __init__(self):
        super().__init__()
        self.average = 0.0

    def process(self, reading: vantrel.Buffer) -> vantrel.Buffer:
        value = float(bytes(reading.getData()).decode())
        self.average = 0.9 * self.average + 0.1 * value
        result = vantrel.Buffer()
        result.setSequenceNum(reading.getSequenceNum())
        result.setData(f"{self.average:+.5f}".encode())
        return result


def main():
    parser = argparse.ArgumentParser(description="Host-only pipeline demo")
    parser.add_argument("--messages", type=int, default=20000, help="number of readings to produce")
    args = parser.parse_args()

    print(f"vantrel {vantrel.__version__}: host-only pipeline, {args.messages} readings")
    with vantrel.Pipeline(createImplicitDevice=False) as pipeline:
        producer = pipeline.create(SensorProducer, args.messages)
        smoother = pipeline.create(Smoother)
        smoother.link_args(producer.output)
        smoother.inputs["reading"].setBlocking(True)  # nothing is dropped
        results = smoother.out.createOutputQueue(maxSize=16, blocking=True)

        print("nodes:", ", ".join(f"{node.getName()}#{node.id}" for node in pipeline.getAllNodes()))
        pipeline.start()
        start = time.perf_counter()
        last = None
        for received in range(1, args.messages + 1):
            last = results.get()
            if received % (args.messages // 4 or 1) == 0:
                average = bytes(last.getData()).decode()
                print(f"  processed {received:6d} readings, moving average {average}")
        elapsed = time.perf_counter() - start
    # Leaving the with block stopped the pipeline and waited for its threads.
    print(f"processed {args.messages} readings in {elapsed:.2f} s: {args.messages / elapsed:,.0f} readings/s")
    print(f"last reading #{last.getSequenceNum()}, pipeline running: {pipeline.isRunning()}")


if __name__ == "__main__":
    main()
