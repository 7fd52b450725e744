"""Reading a device's calibration: opens the first device, reads the
calibration it stores (`readCalibration`) and prints, for each camera it
has, the intrinsic matrix at the sensor's size, the field of view and the
distortion coefficients, then the stereo pair and its baseline. The device is
opened in its own `with` block, which closes it (and lets other programs open
it) however the program ends.

Without a device, run it on an emulated one, which carries a factory
calibration:

    VANTREL_EMULATED_DEVICES=1 .venv/bin/python examples/device_calibration.py
"""

import vantrel


def main() -> None:
    with vantrel.Device() as device:
        calibration = device.readCalibration()
        eeprom = calibration.getEepromData()
        print(f"device {device.getDeviceName()} ({device.getDeviceId()}), board {eeprom.boardName!r}")
        for features in device.getConnectedCameraFeatures():
            socket = features.socket
            try:
                matrix = calibration.getCameraIntrinsics(socket, features.width, features.height)
            except RuntimeError as error:  # a camera the calibration does not describe
                print(f"{socket.name}: not calibrated ({error})")
                continue
            fx, fy, cx, cy = matrix[0][0], matrix[1][1], matrix[0][2], matrix[1][2]
            distortion = calibration.getDistortionCoefficients(socket)
            print(
                f"{socket.name} {features.width}x{features.height}: fx {fx:.1f}, fy {fy:.1f}, centre ({cx:.1f}, {cy:.1f}), "
                f"field of view {calibration.getFov(socket):.1f} degrees, "
                f"{sum(1 for k in distortion if k)} of {len(distortion)} distortion coefficients non-zero"
            )
        left, right = calibration.getStereoLeftCameraId(), calibration.getStereoRightCameraId()
        baseline = calibration.getBaselineDistance(left, right)
        print(f"stereo pair {left.name} and {right.name}, baseline {baseline:.2f} cm")


if __name__ == "__main__":
    main()
