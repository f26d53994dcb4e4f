# Debian's CLI11 headers for the WebAssembly build (cmake/Emscripten.cmake).
if(NOT TARGET CLI11::CLI11)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${KELVANE_HOST_HEADERS})
endif()
