# Debian's nlohmann-json headers for the WebAssembly build (cmake/Emscripten.cmake).
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${KELVANE_HOST_HEADERS})
endif()
