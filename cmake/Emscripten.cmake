# Settings of the WebAssembly build (Emscripten): the Qt-free libraries,
# kelvane-report and the core's tests, run under Node, and the web page.
#
# Debian's header-only libraries live under /usr/include beside the host's C
# library headers, which must not reach Emscripten's compiler; each one is
# made visible through a folder of its own that holds only that library.
foreach(header_dir nlohmann CLI)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/host-headers/${header_dir})
  file(REMOVE_RECURSE ${CMAKE_BINARY_DIR}/host-headers/${header_dir})
  file(CREATE_LINK /usr/include/${header_dir} ${CMAKE_BINARY_DIR}/host-headers/${header_dir} SYMBOLIC)
endforeach()
set(KELVANE_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/emscripten CACHE PATH "" FORCE)
set(CLI11_DIR ${CMAKE_CURRENT_LIST_DIR}/emscripten CACHE PATH "" FORCE)

# The core reports its failures with C++ exceptions, which Emscripten does
# not catch unless asked to.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# WebAssembly SIMD: the base-rate kernels' two-double vectors become f64x2
# instructions instead of pairs of scalar ones. Its arithmetic rounds each
# operation as the scalar instructions do and has no fused multiply-add, so
# every figure keeps its bits (the comparison with the native build checks it).
add_compile_options(-msimd128)

# The programs run under Node (kelvane-report and the tests) carry
# their module inside their script, since Node's loader cannot fetch a .wasm
# file beside it by path, and read and write the real files; the web page's
# engine (the target property KELVANE_PAGE_ENGINE) sets its own options.
set(node_program "$<NOT:$<BOOL:$<TARGET_PROPERTY:KELVANE_PAGE_ENGINE>>>")
add_link_options(-sALLOW_MEMORY_GROWTH=1 "$<${node_program}:-sSINGLE_FILE=1>"
  "$<${node_program}:-sENVIRONMENT=node>" "$<${node_program}:-sNODERAWFS=1>" "$<${node_program}:-sEXIT_RUNTIME=1>")
# ctest runs the programs under Node (found by its whole path, with none of
# the options that emcmake would add), and Python's scripts as themselves.
find_program(KELVANE_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KELVANE_NODE} CACHE FILEPATH "" FORCE)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set_property(TARGET Python3::Interpreter PROPERTY CROSSCOMPILING_EMULATOR "")
