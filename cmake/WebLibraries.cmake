# The header-only libraries for the browser build, taken from the system's
# include folder without putting that folder itself on the path: its C
# library headers would shadow emscripten's own.
set(KORVO_SYSTEM_INCLUDE /usr/include CACHE PATH "Where the Debian library headers live")
set(KORVO_WEB_INCLUDE ${CMAKE_BINARY_DIR}/system-headers)
file(MAKE_DIRECTORY ${KORVO_WEB_INCLUDE})
foreach(folder glm nlohmann fmt CLI stb)
  if(NOT EXISTS ${KORVO_SYSTEM_INCLUDE}/${folder})
    message(FATAL_ERROR "${KORVO_SYSTEM_INCLUDE}/${folder} is missing: run scripts/install-deps.sh")
  endif()
  file(CREATE_LINK ${KORVO_SYSTEM_INCLUDE}/${folder} ${KORVO_WEB_INCLUDE}/${folder} SYMBOLIC)
endforeach()

function(korvo_header_library name)
  add_library(${name} INTERFACE IMPORTED)
  target_include_directories(${name} SYSTEM INTERFACE ${KORVO_WEB_INCLUDE})
endfunction()
korvo_header_library(glm::glm)
korvo_header_library(nlohmann_json::nlohmann_json)
korvo_header_library(fmt::fmt)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
korvo_header_library(CLI11::CLI11)
set(STB_INCLUDE_DIR ${KORVO_WEB_INCLUDE}/stb)
# emscripten's own OpenAL, over Web Audio.
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
target_link_options(OpenAL::OpenAL INTERFACE -lopenal)
# emscripten's own GLES3 headers describe WebGL 2.
set(GLES3_INCLUDE_DIR "")

# Caught exceptions carry the content errors to their reports. WebAssembly's
# own exceptions (Chrome 95, Firefox 100, Safari 15.2) cost nothing until one
# is thrown; emscripten's older JavaScript ones send every call that has
# something to unwind out through a JavaScript wrapper, which made the
# slowest frames about an eighth slower (and the module 40 KB larger). Safari draws WebGL 2 only from 15.0, so
# next to it the newer need is small; the page tells an older browser so.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
