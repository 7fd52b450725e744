import numpy as np
import pytest
import vantrel as vt


def test_asset_defaults_and_key():
    plain, keyed = vt.Asset(), vt.Asset("weights")
    assert (plain.key, list(plain.getData()), plain.alignment) == ("", [], 1)
    assert keyed.key == "weights" and keyed.getRelativeUri().endswith("weights")
    with pytest.raises(AttributeError):
        keyed.key = "other"


@pytest.mark.parametrize("value", [b"abc", bytearray(b"abc"), [97, 98, 99], vt.VectorUInt8([97, 98, 99])])
def test_set_data_forms(value):
    asset = vt.Asset()
    asset.setData(value)
    assert bytes(asset.getData()) == b"abc" and asset.getSize() == 3


def test_data_view_writes_through_and_survives_replacement():
    asset = vt.Asset()
    assert asset.data.shape == (0,)
    asset.setData(b"abcd")
    view = asset.data
    view[0] = ord("z")
    assert bytes(asset.getData()) == b"zbcd"
    asset.setData(b"xy")
    del asset
    assert bytes(view) == b"zbcd"  # still the old storage, never freed memory


@pytest.mark.parametrize(
    "value,stored",
    [
        (np.arange(6, dtype=np.uint8).reshape(2, 3), bytes(range(6))),
        (np.arange(6, dtype=np.uint8).reshape(2, 3).T, bytes([0, 3, 1, 4, 2, 5])),
        (np.array(7, dtype=np.uint8), b"\x07"),
        (np.array([True, False]), b"\x01\x00"),
    ],
)
def test_data_assignment_copies_in_c_order(value, stored):
    asset = vt.Asset()
    asset.data = value
    assert bytes(asset.getData()) == stored


@pytest.mark.parametrize("value", [np.zeros(3, dtype=np.float64), np.zeros(3, dtype=np.int64)])
def test_data_assignment_refuses_unsafe_casts(value):
    asset = vt.Asset()
    asset.setData(b"keep")
    with pytest.raises(TypeError):
        asset.data = value
    assert bytes(asset.getData()) == b"keep"


def test_alignment_range():
    asset = vt.Asset()
    asset.alignment = 4294967295
    for bad in (-1, 4294967296):
        with pytest.raises(TypeError):
            asset.alignment = bad
    assert asset.alignment == 4294967295


def test_manager_set_forms_and_sharing(tmp_path, monkeypatch):
    manager = vt.AssetManager()
    mine = vt.Asset("a")
    mine.setData(b"12")
    stored = manager.set(mine)
    mine.setData(b"changed")
    assert bytes(manager.get("a").getData()) == b"12"
    stored.setData(b"34")
    assert bytes(manager.get("a").getData()) == b"34" and manager.get("a") is stored

    renamed = manager.set("b", mine)
    assert renamed.key == "b" and mine.key == "a"

    # bytes are data, never a file name, even where such a file exists
    monkeypatch.chdir(tmp_path)
    (tmp_path / "abc").write_bytes(b"from the file")
    assert bytes(manager.set("c", b"abc").getData()) == b"abc"
    assert manager.set("c", b"abc").alignment == 64
    assert bytes(manager.set("d", bytearray(b"abc"), 8).getData()) == b"abc"
    assert bytes(manager.set("e", tmp_path / "abc").getData()) == b"from the file"
    assert bytes(manager.set("f", "abc").getData()) == b"from the file"

    shared = vt.Asset("g")
    manager.addExisting([shared])
    assert manager.get("g") is shared
    assert manager.get("missing") is None
    assert manager.size() == 7 and sorted(a.key for a in manager.getAll()) == list("abcdefg")
    manager.remove("g")
    assert manager.size() == 6


def test_lazy_assets_and_serialized_size(tmp_path):
    path = tmp_path / "model.bin"
    path.write_bytes(b"x" * 10)
    manager = vt.AssetManager("root")
    assert manager.getRootPath() == "root"
    manager.setRootPath("other")
    assert manager.getRootPath() == "other"
    lazy = manager.setLazy("lazy", path, 16)
    assert lazy.getSize() == 10
    manager.set("small", b"abc", 16)
    # "lazy" at 0 (10 bytes), "small" at 16 (3 bytes)
    assert manager.getSerializedSize() == 19
    assert manager.getSerializedSize(1) == 34
    path.write_bytes(b"x" * 11)
    with pytest.raises(RuntimeError, match="changed"):
        lazy.getData()
    with pytest.raises(RuntimeError):
        manager.setLazy("missing", tmp_path / "missing.bin")


def test_node_asset_manager_is_the_nodes_own():
    with vt.Pipeline(createImplicitDevice=False) as pipeline:
        node = pipeline.create(vt.node.Sync)
        manager = node.getAssetManager()
        manager.set("k", b"v")
        assert bytes(node.getAssetManager().get("k").getData()) == b"v"
