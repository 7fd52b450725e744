from __future__ import annotations
from . import v1
__all__: list[str] = ['v1']
