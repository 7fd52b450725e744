import http.server
import json
import os
import pathlib
import threading

import pytest
import vantrel as vt

KEY = "secret-key-123"


class ZooHandler(http.server.BaseHTTPRequestHandler):
    """A model zoo on the loopback: one query endpoint and the files it lists."""

    def log_message(self, *args):
        pass

    def do_POST(self):
        length = int(self.headers.get("Content-Length", 0))
        self.server.queries.append((json.loads(self.rfile.read(length)), self.headers.get("Authorization")))
        body = json.dumps({"hash": "h1", "download_links": self.server.links}).encode()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        self.server.fetches.append((self.path, self.headers.get("Authorization")))
        body = self.server.files.get(self.path.split("?")[0])
        if body is None:
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


@pytest.fixture
def zoo(tmp_path, monkeypatch):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), ZooHandler)
    server.queries, server.fetches = [], []
    base = f"http://127.0.0.1:{server.server_address[1]}"
    server.base = base
    server.files = {"/files/model.tar.xz": b"archive-bytes", "/files/extra.json": b"{}"}
    server.links = [base + "/files/model.tar.xz?token=1"]
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    previous = (vt.modelzoo.getDownloadEndpoint(), vt.modelzoo.getHealthEndpoint(), vt.modelzoo.getDefaultCachePath())
    vt.modelzoo.setDownloadEndpoint(base + "/models")
    vt.modelzoo.setHealthEndpoint(base + "/health")
    vt.modelzoo.setDefaultCachePath(tmp_path / "default-cache")
    for name in ("VANTREL_ZOO_API_KEY", "VANTREL_ZOO_CACHE_PATH", "VANTREL_ZOO_MODELS_PATH"):
        monkeypatch.delenv(name, raising=False)
    yield server
    vt.modelzoo.setDownloadEndpoint(previous[0])
    vt.modelzoo.setHealthEndpoint(previous[1])
    vt.modelzoo.setDefaultCachePath(previous[2])
    server.shutdown()
    server.server_close()
    thread.join(timeout=5)


def description():
    return vt.NNModelDescription("team/yolo:small", "ZQV4")


@pytest.mark.timeout(60)
def test_download_then_cache(zoo, tmp_path):
    path = vt.getModelFromZoo(description(), cacheDirectory=tmp_path / "cache", apiKey=KEY)
    assert isinstance(path, pathlib.Path) and path.name == "model.tar.xz" and path.read_bytes() == b"archive-bytes"
    query, authorization = zoo.queries[0]
    assert query["model"] == "team/yolo:small" and query["platform"] == "ZQV4" and authorization == "Bearer " + KEY
    assert not [p for p in path.parent.iterdir() if p.name.startswith(".download")]
    assert vt.getModelFromZoo(description(), cacheDirectory=tmp_path / "cache") == path
    assert len(zoo.queries) == 1  # served from the cache
    vt.getModelFromZoo(description(), useCached=False, cacheDirectory=tmp_path / "cache")
    assert len(zoo.queries) == 2


@pytest.mark.timeout(60)
def test_environment_variables_choose_cache_and_key(zoo, tmp_path, monkeypatch):
    monkeypatch.setenv("VANTREL_ZOO_CACHE_PATH", str(tmp_path / "env-cache"))
    monkeypatch.setenv("VANTREL_ZOO_API_KEY", KEY)
    path = vt.getModelFromZoo(description())
    assert str(path).startswith(str(tmp_path / "env-cache"))
    assert zoo.queries[-1][1] == "Bearer " + KEY


@pytest.mark.timeout(60)
def test_default_cache_path_and_no_key(zoo, tmp_path):
    path = vt.getModelFromZoo(description())
    assert str(path).startswith(str(tmp_path / "default-cache"))
    assert zoo.queries[-1][1] is None


@pytest.mark.timeout(60)
def test_server_file_names_are_reduced_and_key_stays_home(zoo, tmp_path):
    other = "http://localhost:%d" % zoo.server_address[1]  # another origin than the endpoint's
    zoo.files["/files/..%2F..%2Fevil.sh"] = b"x"
    zoo.links = [zoo.base + "/files/..%2F..%2Fevil.sh", other + "/files/extra.json"]
    folder = vt.getModelFromZoo(description(), cacheDirectory=tmp_path / "cache", apiKey=KEY)
    names = sorted(p.name for p in folder.iterdir() if p.name != ".complete")
    assert names == [".._2F.._2Fevil.sh", "extra.json"]
    assert folder.parent == tmp_path / "cache"
    assert not list(tmp_path.glob("evil*"))
    authorizations = dict(zoo.fetches)
    assert authorizations["/files/extra.json"] is None


@pytest.mark.timeout(60)
def test_unreachable_and_bad_answers_fail_cleanly(zoo, tmp_path, capfd):
    vt.modelzoo.setDownloadEndpoint("http://127.0.0.1:9/models")
    with pytest.raises(RuntimeError, match="Cannot query the model zoo") as caught:
        vt.getModelFromZoo(description(), cacheDirectory=tmp_path / "cache", apiKey=KEY, progressFormat="pretty")
    assert KEY not in str(caught.value)
    vt.modelzoo.setDownloadEndpoint(zoo.base + "/models")
    zoo.links = [zoo.base + "/files/missing.bin"]
    with pytest.raises(RuntimeError, match="404"):
        vt.getModelFromZoo(description(), cacheDirectory=tmp_path / "cache", apiKey=KEY, progressFormat="json")
    assert not (tmp_path / "cache").exists() or not list((tmp_path / "cache").rglob("missing.bin"))
    with pytest.raises(ValueError, match="progress format"):
        vt.getModelFromZoo(description(), progressFormat="loud")
    with pytest.raises(ValueError, match="incomplete"):
        vt.getModelFromZoo(vt.NNModelDescription("only-model"))
    assert KEY not in "".join(capfd.readouterr())


@pytest.mark.timeout(60)
def test_download_models_from_yaml_folder(zoo, tmp_path):
    folder = tmp_path / "yamls"
    folder.mkdir()
    description().saveToYamlFile(folder / "a.yaml")
    (folder / "broken.yaml").write_text("model: [unclosed")
    assert vt.downloadModelsFromZoo(folder, tmp_path / "cache") is False
    (folder / "broken.yaml").unlink()
    assert vt.downloadModelsFromZoo(folder, cacheDirectory=tmp_path / "cache") is True


def test_descriptions_and_yaml(tmp_path, monkeypatch):
    empty = vt.NNModelDescription()
    fields = [
        "model",
        "platform",
        "optimizationLevel",
        "compressionLevel",
        "snpeVersion",
        "modelPrecisionType",
        "globalMetadataEntryName",
    ]
    assert [getattr(empty, f) for f in fields] == [""] * 7
    assert vt.NNModelDescription(model="yolo").model == "yolo"
    pair = vt.NNModelDescription("m", "ZQV4")
    assert (pair.model, pair.platform, pair.globalMetadataEntryName) == ("m", "ZQV4", "")
    assert str(pair) == pair.toString() and pair.check() and not vt.NNModelDescription("m").check()

    full = vt.NNModelDescription("m", "ZQV4", "o", "c", "s", "p")
    full.globalMetadataEntryName = "g"
    full.saveToYamlFile(tmp_path / "m.yaml")
    for where, name in [(tmp_path, "m"), (tmp_path, "m.yaml")]:
        loaded = vt.NNModelDescription.fromYamlFile(name, where)
        assert [getattr(loaded, f) for f in fields] == ["m", "ZQV4", "o", "c", "s", "p", "g"]
    monkeypatch.setenv("VANTREL_ZOO_MODELS_PATH", str(tmp_path))
    assert vt.NNModelDescription.fromYamlFile("m").model == "m"
    assert vt.NNModelDescription.fromYamlFile(tmp_path / "m.yaml").platform == "ZQV4"
    with pytest.raises(RuntimeError, match="does not exist"):
        vt.NNModelDescription.fromYamlFile("absent")
    (tmp_path / "bad.yaml").write_text("- a list\n- not a mapping\n")
    with pytest.raises(RuntimeError):
        vt.NNModelDescription.fromYamlFile(tmp_path / "bad.yaml")


def test_slugs_and_settings(tmp_path):
    assert [vt.SlugComponents().teamName, vt.SlugComponents(teamName="").modelRef] == ["", ""]
    parts = vt.SlugComponents.split("team/model:variant:ref")
    assert (parts.teamName, parts.modelSlug, parts.modelVariantSlug, parts.modelRef) == (
        "team",
        "model",
        "variant",
        "ref",
    )
    assert parts.merge() == "team/model:variant:ref"
    assert vt.SlugComponents("", "model").merge() == "model"

    previous = vt.modelzoo.getDefaultModelsPath()
    for value in (tmp_path, str(tmp_path), os.fsencode(tmp_path)):
        vt.modelzoo.setDefaultModelsPath(value)
        assert vt.modelzoo.getDefaultModelsPath() == tmp_path
    vt.modelzoo.setDefaultModelsPath(previous)
    assert isinstance(vt.modelzoo.getDefaultCachePath(), pathlib.Path)
    assert isinstance(vt.modelzoo.getHealthEndpoint(), str)
    with pytest.raises(TypeError):
        vt.modelzoo.setHealthEndpoint(5)
    assert not hasattr(vt.modelzoo, "getModelFromZoo") and hasattr(vt, "downloadModelsFromZoo")
