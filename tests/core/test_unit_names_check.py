"""The build's check that batched binding units share no namespace-scope names."""

import pathlib
import subprocess
import sys
import textwrap

import pytest

CHECK = pathlib.Path(__file__).resolve().parents[2] / "cmake" / "check_unit_names.py"

HEADER = "#include <pybind11/pybind11.h>\nnamespace py = pybind11;\n"


def unit(body):
    return HEADER + textwrap.dedent(body)


GATE_DOC_IN_UNIT_NAMESPACE = unit("""
    namespace vantrel::gate_unit {
    constexpr const char* DOC = "Gate";
    }  // namespace vantrel::gate_unit
    void vantrel::GateBindings::bind(py::module_& m, BindingCallstack* c) {
        using namespace gate_unit;
        m.doc() = DOC;
    }
""")


@pytest.mark.parametrize(
    ("other", "clash"),
    [
        # Units' own namespaces never meet, and identical aliases may repeat.
        (unit("""
            namespace vantrel {
            namespace sync_unit {
            struct Checked { long value; };
            constexpr const char* DOC = "Sync";
            }  // namespace sync_unit
            void SyncBindings::bind(py::module_& m, BindingCallstack* c) {}
            }  // namespace vantrel
        """), None),
        # An anonymous namespace inside vantrel is vantrel itself once batched: it hides the unit's DOC.
        (unit("""
            namespace vantrel {
            namespace {
            const char* const DOC = "Demux";
            }  // namespace
            }  // namespace vantrel
        """), "'DOC'"),
        # At global scope too: code in vantrel would find the other unit's name first.
        (unit("""
            namespace {
            template <class T>
            int DOC(T value) { return 0; }
            }  // namespace
        """), "'DOC'"),
        (unit("""
            #define DOC_TEXT "leaks"
            namespace vantrel::demux_unit { const char* const TEXT = DOC_TEXT; }
        """), "macro DOC_TEXT"),
        (unit("""
            #define DOC_TEXT "stays"
            #undef DOC_TEXT
        """), None),
        (unit("""
            namespace vantrel {
            using namespace vnt;
            }
        """), "using namespace vnt"),
        (unit("""
            namespace vantrel {
            namespace py = pybind11;
            void DemuxBindings::bind(py::module_& m, BindingCallstack* c) {
                using namespace vnt;
                const char* DOC = "a local name is no one else's";
            }
            }
        """), None),
    ],
    ids=["unit-namespaces", "anonymous", "global", "macro", "macro-undefined", "using-directive",
         "function-scope"],
)
def test_binding_units_sharing_a_name_fail_the_build(tmp_path, other, clash):
    (tmp_path / "GateBindings.cpp").write_text(GATE_DOC_IN_UNIT_NAMESPACE)
    (tmp_path / "OtherBindings.cpp").write_text(other)
    stamp = tmp_path / "checked"
    result = subprocess.run(
        [sys.executable, str(CHECK), "--stamp", str(stamp), *sorted(map(str, tmp_path.glob("*.cpp")))],
        capture_output=True, text=True, timeout=60,
    )
    if clash is None:
        assert result.returncode == 0, result.stderr
        assert stamp.exists()
    else:
        assert result.returncode == 1
        assert clash in result.stderr
        assert "OtherBindings.cpp" in result.stderr
        assert not stamp.exists()
