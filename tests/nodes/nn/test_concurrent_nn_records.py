"""Records of the model archive and blob classes whose properties are written
by hand (not through the field table): replaced while other threads read them,
with no crash and whole old or new values."""

import vantrel as v

LONG = "a name long enough to live outside the string object " * 4


def test_json_and_map_properties_replaced_while_read(hammer, make_blob):
    metadata = v.nn_archive.v1.Metadata()
    blob = v.OpenVINO.Blob(make_blob())
    blob.networkInputs = {}
    params = {"key": [LONG] * 256, "more": {str(i): [i, LONG] for i in range(64)}}
    tensors = {f"{LONG}{i}": v.TensorInfo() for i in range(16)}

    def write():
        metadata.extraParams = params
        metadata.extraParams = None
        blob.networkInputs = tensors
        blob.networkInputs = {}

    def read():
        assert metadata.extraParams in (None, params)
        assert len(blob.networkInputs) in (0, 16)

    hammer(write, write, read, read)
    assert (metadata.extraParams, blob.networkInputs) == (None, {})
