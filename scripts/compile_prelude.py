"""Prints the host-node prelude compiled by this interpreter, for the module to run at import without compiling it.

Output: the interpreter's bytecode magic number, a newline, and the marshalled code object as a C++ initializer list
of bytes. The text compiled is what the module would otherwise run (the string constant, which starts with an empty
line, after the coding line `pybind11::exec` adds), so line numbers in tracebacks are the same either way.
"""

import importlib.util
import marshal
import sys


def main():
    with open(sys.argv[1], encoding="utf-8") as file:
        source = "# -*- coding: utf-8 -*-\n\n" + file.read()
    code = compile(source, "<string>", "exec", dont_inherit=True, optimize=0)
    print(int.from_bytes(importlib.util.MAGIC_NUMBER, "little"))
    print(",".join(str(byte) for byte in marshal.dumps(code)))


if __name__ == "__main__":
    main()
