# The tree check (cmake/check_tree.py), run before anything of the core library or the module compiles:
# units of both compile in batches, where names one unit defines at namespace scope reach the units
# batched after it, and which units share a batch changes as units are added; the same check holds the
# tree to the house rules of CONTRIBUTING.md (layers, tables, lock spelling, namespaces, one JSON parser).
# One target for the whole tree, whichever of the core and the module this build makes.
include_guard(GLOBAL)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB_RECURSE VANTREL_CHECKED_TREE CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/core/*.hpp ${PROJECT_SOURCE_DIR}/core/*.cpp
     ${PROJECT_SOURCE_DIR}/bindings/*.hpp ${PROJECT_SOURCE_DIR}/bindings/*.cpp ${PROJECT_SOURCE_DIR}/bindings/*.h
     ${PROJECT_SOURCE_DIR}/bindings/*.def)
set(VANTREL_TREE_CHECK_STAMP ${PROJECT_BINARY_DIR}/tree.checked)
add_custom_command(OUTPUT ${VANTREL_TREE_CHECK_STAMP}
                   COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/check_tree.py
                           --stamp ${VANTREL_TREE_CHECK_STAMP} --root ${PROJECT_SOURCE_DIR}
                   DEPENDS ${PROJECT_SOURCE_DIR}/cmake/check_tree.py ${VANTREL_CHECKED_TREE}
                   COMMENT "Checking the tree: names shared by batched units, and the house rules" VERBATIM)
add_custom_target(vantrel-tree-check DEPENDS ${VANTREL_TREE_CHECK_STAMP})
