import http.server
import json
import os
import pathlib
import stat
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
        if self.path.split("?")[0] in self.server.answers:
            status, body = self.server.answers[self.path.split("?")[0]]
            self.send_response(status)
            self.send_header("Location", self.server.base + "/files/model.tar.xz")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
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
    server.queries, server.fetches, server.answers = [], [], {}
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


# Keys were the fields joined with "_" and reduced to file-name characters.
@pytest.mark.timeout(60)
@pytest.mark.parametrize(
    "first, second",
    [
        (("a_b", "c"), ("a", "b_c")),
        (("team/yolo", "ZQV4"), ("team_yolo", "ZQV4")),
        (("m", "ZQV4", "o"), ("m", "ZQV4_o")),
    ],
)
def test_different_descriptions_never_share_a_cache_entry(zoo, tmp_path, first, second):
    zoo.files["/files/second.bin"] = b"second-model"
    one = vt.getModelFromZoo(vt.NNModelDescription(*first), cacheDirectory=tmp_path / "cache")
    zoo.links = [zoo.base + "/files/second.bin"]
    two = vt.getModelFromZoo(vt.NNModelDescription(*second), cacheDirectory=tmp_path / "cache")
    assert len(zoo.queries) == 2 and one.parent != two.parent
    assert (one.read_bytes(), two.read_bytes()) == (b"archive-bytes", b"second-model")
    assert one.parent.name.startswith(first[0].replace("/", "_")[:8])  # a readable prefix


# Only failures from 400 on were refused, with redirects not followed: the body of anything else was the model.
@pytest.mark.timeout(60)
@pytest.mark.parametrize("status", [301, 302, 303, 307, 204, 206])
def test_only_a_200_answer_is_a_download(zoo, tmp_path, status):
    zoo.answers["/files/moved.bin"] = (status, b"" if status == 204 else b"moved")
    zoo.links = [zoo.base + "/files/moved.bin"]
    with pytest.raises(RuntimeError, match=f"HTTP {status}"):
        vt.getModelFromZoo(description(), cacheDirectory=tmp_path / "cache")
    assert not [p for p in (tmp_path / "cache").rglob("*") if p.is_file() and p.name != "CACHEDIR.TAG"]


PLANTED_RELATIVE_CACHE = """
import os
for name in ("HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "VANTREL_ZOO_CACHE_PATH"):
    os.environ.pop(name, None)
if os.environ.get("RUNTIME"):
    os.environ["XDG_RUNTIME_DIR"] = os.environ["RUNTIME"]
os.chdir(os.environ["SHARED"])
import vantrel as vt
vt.modelzoo.setDownloadEndpoint(os.environ["ZOO"])
try:
    print("PATH", vt.getModelFromZoo(vt.NNModelDescription("m", "ZQV4")))
except RuntimeError as e:
    print("ERROR", e)
"""


# Without HOME and XDG_CACHE_HOME the cache was ".vantrel_cached_models" in the current folder.
@pytest.mark.timeout(60)
def test_the_model_cache_never_defaults_to_the_current_folder(zoo, tmp_path, shared_folder, other_account, python_run):
    other_account(
        'cd "$1" && mkdir -p .vantrel_cached_models/m_ZQV4____ && cd .vantrel_cached_models/m_ZQV4____ && '
        "echo planted > model.tar.xz && echo model.tar.xz > .complete",
        shared_folder,
    )
    env = {"SHARED": str(shared_folder), "ZOO": zoo.base + "/models"}
    refused = python_run(PLANTED_RELATIVE_CACHE, env=env)
    assert refused.returncode == 0, refused.stderr
    assert refused.stdout.startswith("ERROR") and "XDG_CACHE_HOME" in refused.stdout
    runtime = tmp_path / "runtime"
    runtime.mkdir(mode=0o700)
    fetched = python_run(PLANTED_RELATIVE_CACHE, env={**env, "RUNTIME": str(runtime)})
    assert fetched.stdout.startswith("PATH " + str(runtime)), fetched.stdout + fetched.stderr
    assert pathlib.Path(fetched.stdout.split(" ", 1)[1].strip()).read_bytes() == b"archive-bytes"


# A cache entry another account made (in a folder it may write into) was returned as the model.
@pytest.mark.timeout(60)
def test_a_cache_entry_another_account_made_is_refused(zoo, tmp_path, shared_folder, other_account):
    learned = vt.getModelFromZoo(description(), cacheDirectory=tmp_path / "private")
    entry = learned.parent.name
    shared_folder.chmod(0o1777)  # others may add entries, not rename or remove the user's
    other_account(
        'cd "$1" && mkdir "$2" && cd "$2" && echo planted > model.tar.xz && echo model.tar.xz > .complete',
        shared_folder,
        entry,
    )
    with pytest.raises(RuntimeError, match="belongs to another user"):
        vt.getModelFromZoo(description(), cacheDirectory=shared_folder)
    assert (shared_folder / entry / "model.tar.xz").read_text() == "planted\n"
    shared_folder.chmod(0o777)  # and a cache folder everyone may change is refused outright
    with pytest.raises(RuntimeError, match="other users may write"):
        vt.getModelFromZoo(description(), cacheDirectory=shared_folder / "sub")
    assert not (shared_folder / "sub").exists()
    fresh = vt.getModelFromZoo(description(), cacheDirectory=tmp_path / "made")
    assert (
        stat.S_IMODE((tmp_path / "made").stat().st_mode) == 0o700 and stat.S_IMODE(fresh.parent.stat().st_mode) == 0o700
    )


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
