# The shared-item field helpers: views of list items (and optional records)
# stay valid when the field is replaced, cleared or grows.
import gc

import pytest


@pytest.fixture
def owner(hooks):
    o = hooks.HookItemOwner()
    o.items = [hooks.HookItem(1), hooks.HookItem(2)]
    return o


def test_reading_gives_views_that_write_through(hooks, owner):
    items = owner.items
    assert isinstance(items, list) and [i.value for i in items] == [1, 2]
    items[1].value = 20
    assert owner.values() == [1, 20]
    assert owner.items[1] is items[1]  # one view per item while it lives
    items.append(hooks.HookItem(3))  # changing the Python list does not change the field
    assert owner.values() == [1, 20]


def test_views_survive_growth(hooks, owner):
    first = owner.items[0]
    for i in range(2000):  # reallocates the native list many times
        owner.append(hooks.HookItem(i))
    first.value = 11
    assert owner.values()[0] == 11
    assert first.value == 11


@pytest.mark.parametrize("change", ["replace", "clear", "drop_owner"])
def test_views_survive_replacement_clearing_and_owner_loss(hooks, owner, change):
    view = owner.items[1]
    if change == "replace":
        owner.items = [hooks.HookItem(7)]
    elif change == "clear":
        owner.clear()
    else:
        del owner
        gc.collect()
    for i in range(100):  # churn the allocator so a dangling view would read garbage
        [hooks.HookItem(i) for _ in range(10)]
    assert view.value == 2  # still the item it was taken from
    view.value = 5
    assert view.value == 5
    if change == "replace":
        assert owner.values() == [7]  # detached: the new list is not affected


def test_assignment_copies(hooks, owner):
    source = hooks.HookItem(9)
    owner.items = [source]
    source.value = 10
    assert owner.values() == [9]
    with pytest.raises(TypeError):
        owner.items = [1, 2]
    with pytest.raises(TypeError):
        owner.items = None
    assert owner.values() == [9]


def test_optional_field(hooks, owner):
    assert owner.single is None
    owner.single = hooks.HookItem(4)
    view = owner.single
    owner.single = hooks.HookItem(8)
    assert view.value == 8  # assigned in place
    view.value = 9
    assert owner.single.value == 9
    owner.single = None
    assert owner.single is None
    assert view.value == 9  # detached, still valid
