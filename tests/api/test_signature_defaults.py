"""Default values as help() shows them: an enumeration member reads as the
user writes it (ImgResizeMode.CROP), never as its repr (<ImgResizeMode.CROP: 0>,
or <ImgResizeMode.???: 0> when the default was made before the member)."""

import importlib
import pydoc
import re
import warnings

import pytest

# A parameter's default in a signature ("name: type = <Name.MEMBER: 0>"); the
# members listed as class data ("MEMBER = <Name.MEMBER: 0>") are reprs by right.
ENUM_REPR = re.compile(r"\w+: [\w.]+(?: \| None)? = <\w+(?:\.\w+)*\.(?:\w+|\?\?\?): -?\d+>")


@pytest.fixture(scope="module", params=["vantrel", "vantrel.node", "vantrel.beta.node"])
def help_text(request):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)  # pydoc reads deprecated member names too
        return pydoc.plaintext.document(importlib.import_module(request.param))


@pytest.mark.timeout(120)
def test_no_default_shows_as_a_repr(help_text):
    assert sorted(set(ENUM_REPR.findall(help_text))) == []


@pytest.mark.timeout(120)
@pytest.mark.parametrize(
    "module, signature",
    [
        ("vantrel.node", "resizeMode: vantrel.ImgResizeMode = ImgResizeMode.CROP"),
        ("vantrel", "type: vantrel.DeviceBootloader.Type = DeviceBootloader.Type.USB"),
    ],
)
def test_a_default_shows_by_name(module, signature):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)
        assert signature in pydoc.plaintext.document(importlib.import_module(module))
