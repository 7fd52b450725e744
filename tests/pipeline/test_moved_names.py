import warnings

import pytest
import vantrel


@pytest.mark.parametrize(
    "module, target, name",
    [
        (vantrel.beta.node, vantrel.node, "Stitching"),
        (vantrel.beta.node, vantrel.node, "ImgDetectionsFilter"),
        (vantrel.beta, vantrel, "StitchingProperties"),
        (vantrel.beta, vantrel, "ImgDetectionsFilterProperties"),
        (vantrel.beta, vantrel, "ImgDetectionsFilterConfig"),
    ],
)
def test_moved_names_warn_and_resolve(monkeypatch, module, target, name):
    marker = type(name, (), {})
    monkeypatch.setattr(target, name, marker, raising=False)
    text = f"{module.__name__}.{name} is deprecated, use {target.__name__}.{name} instead"
    for _ in range(2):  # every access warns again
        with pytest.warns(DeprecationWarning) as record:
            assert getattr(module, name) is marker
        assert [str(w.message) for w in record] == [text]
    assert name not in vars(module)


def test_moved_name_whose_target_is_missing(monkeypatch):
    monkeypatch.delattr(vantrel.node, "Stitching", raising=False)
    with pytest.warns(DeprecationWarning):
        with pytest.raises(AttributeError, match="vantrel.node"):
            vantrel.beta.node.Stitching  # noqa: B018 (the read itself is what the test checks)


def test_moved_name_warning_as_error(monkeypatch):
    monkeypatch.setattr(vantrel, "StitchingProperties", object(), raising=False)
    with warnings.catch_warnings():
        warnings.simplefilter("error", DeprecationWarning)
        with pytest.raises(DeprecationWarning, match="vantrel.beta.StitchingProperties is deprecated"):
            vantrel.beta.StitchingProperties  # noqa: B018 (the read itself is what the test checks)


@pytest.mark.parametrize(
    "module, name",
    [(vantrel.beta.node, "stitching"), (vantrel.beta, "Foo")],
)
def test_unknown_names(module, name):
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        with pytest.raises(AttributeError) as error:
            getattr(module, name)
        assert str(error.value) == f"module '{module.__name__}' has no attribute '{name}'"
        assert not hasattr(module, name)


def test_has_attr_on_a_moved_name_warns(monkeypatch):
    monkeypatch.setattr(vantrel.node, "ImgDetectionsFilter", object(), raising=False)
    with pytest.warns(DeprecationWarning):
        assert hasattr(vantrel.beta.node, "ImgDetectionsFilter")


def test_submodules_and_their_documents():
    assert vantrel.node.internal.__name__ == "vantrel.node.internal"
    assert not hasattr(vantrel.node, "__getattr__")
    with pytest.raises(AttributeError):
        vantrel.node.NoSuchNode  # noqa: B018  (no redirection on vantrel.node)


def test_real_names_of_beta_are_found_without_warning(monkeypatch):
    monkeypatch.setattr(vantrel.beta.node, "Experimental", 1, raising=False)
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        assert vantrel.beta.node.Experimental == 1
