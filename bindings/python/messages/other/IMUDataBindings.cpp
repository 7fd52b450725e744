// IMU reports, the packet that groups them and the IMUData message.
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/other/IMUData.hpp"

namespace vantrel {

namespace py = pybind11;

// Registration runs in two phases. All classes and the enum are declared first, then the chain
// goes on, and only then are constructors, fields and methods attached to the local class objects.
// A new report type therefore needs a declaration above passChainOn and its definitions below it.
void IMUDataBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::IMUData;
    using vnt::IMUPacket;
    using vnt::IMUReport;
    using vnt::IMUReportAccelerometer;
    using vnt::IMUReportGyroscope;
    using vnt::IMUReportMagneticField;
    using vnt::IMUReportRotationVectorWAcc;

    // Declarations.
    py::classh<IMUReport> report(m, "IMUReport");
    // Scoped to report, so Python sees it as IMUReport.Accuracy; report has to exist before this
    // line.
    auto accuracy = declareEnum<IMUReport::Accuracy>(report, "Accuracy");
    // pybind11 needs a base class registered before its derived classes, so IMUReport comes first.
    // Each report uses the same classh holder as that base; pybind11 rejects a mismatch at import.
    py::classh<IMUReportAccelerometer, IMUReport> accelerometer(m, "IMUReportAccelerometer", "Accelerometer\n\nUnits are [m/s^2]");
    py::classh<IMUReportGyroscope, IMUReport> gyroscope(m, "IMUReportGyroscope", "Gyroscope\n\nUnits are [rad/s]");
    py::classh<IMUReportMagneticField, IMUReport> magneticField(m, "IMUReportMagneticField", "Magnetic field\n\nUnits are [uTesla]");
    py::classh<IMUReportRotationVectorWAcc, IMUReport> rotationVector(
        m, "IMUReportRotationVectorWAcc", "Rotation Vector with Accuracy\n\nContains quaternion components: i,j,k,real");
    py::class_<IMUPacket> packet(
        m, "IMUPacket",
        "IMU output\n\nContains combined output for all possible modes. Only the enabled outputs are\npopulated.");
    auto imuData = declareMessage<IMUData, vnt::Buffer, vnt::ProtoSerializable>(m, "IMUData", vnt::DatatypeEnum::IMUData);

    // pybind11 writes signature texts when def runs, and a type not yet registered appears there
    // under its C++ name. Declaring before this call and defining after it lets units refer to
    // each other's types.
    passChainOn(m, callstack);

    // Definitions.
    report.def(py::init<>());
    // tsSystem reads as a copy: a view into the optional would dangle once it is cleared.
    defineFields(report,
                 Field{"sequence", &IMUReport::sequence},
                 Field{"accuracy", &IMUReport::accuracy},
                 Field{"timestamp", &IMUReport::timestamp},
                 Field{"tsDevice", &IMUReport::tsDevice},
                 Field{"tsSystem", &IMUReport::tsSystem, "Generation timestamp, direct device system clock"});
    // Defined once on the base: the four derived reports inherit these getters and the fields
    // above, so each adds only its own readings below.
    report.def("getTimestamp", &IMUReport::getTimestamp, "Retrieves timestamp related to vnt::Clock::now()")
        .def("getTimestampDevice",
             &IMUReport::getTimestampDevice,
             "Retrieves timestamp directly captured from device's monotonic clock, not\nsynchronized to host time. Used mostly for debugging")
        .def("getTimestampSystem",
             &IMUReport::getTimestampSystem,
             "Retrieves timestamp directly captured from device's system clock, can be\nsynchronized with PTP")
        .def("getSequenceNum", &IMUReport::getSequenceNum, "Retrieves IMU report sequence number");

    defineEnumMembers(accuracy,
                      {{"UNRELIABLE", IMUReport::Accuracy::UNRELIABLE},
                       {"LOW", IMUReport::Accuracy::LOW},
                       {"MEDIUM", IMUReport::Accuracy::MEDIUM},
                       {"HIGH", IMUReport::Accuracy::HIGH}});

    accelerometer.def(py::init<>());
    defineFields(accelerometer,
                 Field{"x", &IMUReportAccelerometer::x},
                 Field{"y", &IMUReportAccelerometer::y},
                 Field{"z", &IMUReportAccelerometer::z});
    gyroscope.def(py::init<>());
    // The attribute names match those of the accelerometer and the magnetic field, so only the
    // report's class tells which unit x, y and z are in.
    defineFields(gyroscope, Field{"x", &IMUReportGyroscope::x}, Field{"y", &IMUReportGyroscope::y}, Field{"z", &IMUReportGyroscope::z});
    magneticField.def(py::init<>());
    defineFields(magneticField,
                 Field{"x", &IMUReportMagneticField::x},
                 Field{"y", &IMUReportMagneticField::y},
                 Field{"z", &IMUReportMagneticField::z});
    rotationVector.def(py::init<>());
    // The scalar part comes last, as real, so no rotation is i = j = k = 0 with real = 1.
    // rotationVectorAccuracy is a separate field from the inherited accuracy level.
    defineFields(rotationVector,
                 Field{"i", &IMUReportRotationVectorWAcc::i},
                 Field{"j", &IMUReportRotationVectorWAcc::j},
                 Field{"k", &IMUReportRotationVectorWAcc::k},
                 Field{"real", &IMUReportRotationVectorWAcc::real},
                 Field{"rotationVectorAccuracy", &IMUReportRotationVectorWAcc::rotationVectorAccuracy});

    packet.def(py::init<>());
    // These strings are the attribute names that Python scripts use, capital M in acceleroMeter
    // included, so changing one breaks callers even though the C++ still compiles.
    defineFields(packet,
                 Field{"acceleroMeter", &IMUPacket::acceleroMeter},
                 Field{"gyroscope", &IMUPacket::gyroscope},
                 Field{"magneticField", &IMUPacket::magneticField},
                 Field{"rotationVector", &IMUPacket::rotationVector});

    imuData.def(py::init<>()).def("__repr__", &IMUData::str);
    // Items read from the list are views that stay valid after the list is replaced.
    defineFields(imuData, Field{"packets", &IMUData::packets});
}

}  // namespace vantrel
