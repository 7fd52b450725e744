"""Error texts that quote bytes which are not UTF-8 (file names, file contents)
reach Python with the module's exception type, the bytes shown as U+FFFD."""

import os

import pytest
import vantrel as vt


@pytest.mark.parametrize(
    "kind,message,error,text",
    [
        ("eeprom", b"cannot write 'cal\xff.json'", vt.EepromError, "cannot write 'cal\ufffd.json'"),
        ("xlink", b"stream \xfe\xff", vt.XLinkError, "stream \ufffd\ufffd"),
        (b"bad\xc3", "", ValueError, "unknown error kind: bad\ufffd"),
    ],
)
def test_core_error_with_undecodable_text_keeps_its_type(hooks, kind, message, error, text):
    with pytest.raises(error) as raised:
        hooks.raise_core_error(kind, message)
    assert text in str(raised.value)


def test_archive_path_that_is_not_utf8_is_quoted_with_replacement(tmp_path):
    path = os.fsdecode(os.fsencode(tmp_path) + b"/model\xff.tar")
    with pytest.raises(RuntimeError, match="model\ufffd.tar"):
        vt.NNArchive(path)
