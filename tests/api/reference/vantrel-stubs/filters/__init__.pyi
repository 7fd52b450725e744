"""
Parameters for filters
"""
from __future__ import annotations
from . import params
__all__: list[str] = ['params']
