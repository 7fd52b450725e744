"""
Model Zoo
"""
from __future__ import annotations
import os
import pathlib
import typing
__all__: list[str] = ['getDefaultCachePath', 'getDefaultModelsPath', 'getDownloadEndpoint', 'getHealthEndpoint', 'setDefaultCachePath', 'setDefaultModelsPath', 'setDownloadEndpoint', 'setHealthEndpoint']
def getDefaultCachePath() -> pathlib.Path:
    """
    Get the default cache path (where models are cached)
    """
def getDefaultModelsPath() -> pathlib.Path:
    """
    Get the default models path (where yaml files are stored)
    """
def getDownloadEndpoint() -> str:
    """
    Get the download endpoint (for model querying)
    """
def getHealthEndpoint() -> str:
    """
    Get the health endpoint (for internet check)
    """
def setDefaultCachePath(path: os.PathLike[str] | str | bytes) -> None:
    """
    Set the default cache path (where models are cached)
    
    Parameter ``path:``:
    """
def setDefaultModelsPath(path: os.PathLike[str] | str | bytes) -> None:
    """
    Set the default models path (where yaml files are stored)
    
    Parameter ``path:``:
    """
def setDownloadEndpoint(endpoint: str) -> None:
    """
    Set the download endpoint (for model querying)
    
    Parameter ``endpoint:``:
    """
def setHealthEndpoint(endpoint: str) -> None:
    """
    Set the health endpoint (for internet check)
    
    Parameter ``endpoint:``:
    """
