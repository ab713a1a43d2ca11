# The browser build's tests: googletest compiled by em++ from Debian's
# sources (package googletest), and every test program run under Node, with
# 32-bit pointers as on the page.

set(GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "googletest's sources")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${GOOGLETEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# emscripten's own choice of Node flags is for older Node versions: the tests
# run on plain node.
find_program(SAME_HEIGHT_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SAME_HEIGHT_NODE})
# The WebAssembly is compiled at start from the file beside the script (Node
# has a fetch that this emscripten would try on a file path), memory grows
# as a test needs, and the exit code is the test program's.
add_link_options(-sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
                 -sENVIRONMENT=node)
