# The browser build of korvo: korvo.js, korvo.wasm and korvo.data (content/
# and the font, preloaded) beside the page, its manifest, icons and the
# service worker that keeps them offline.
set(KORVO_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH "The UI's font, packed with the content")
if(NOT EXISTS ${KORVO_FONT})
  message(FATAL_ERROR "${KORVO_FONT} is missing: run scripts/install-deps.sh (fonts-dejavu-core)")
endif()
set(KORVO_PAGE_SOURCE ${CMAKE_SOURCE_DIR}/src/app/web)
set(KORVO_PAGE_DIR ${CMAKE_BINARY_DIR})

target_link_options(korvo PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  -sASSERTIONS=0
  -sENVIRONMENT=web,node
  # The font is packed at its system path, where the engine looks for it.
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${KORVO_FONT}@${KORVO_FONT}")
# The data package is written at link time: a content change links again.
file(GLOB_RECURSE KORVO_CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_property(TARGET korvo APPEND PROPERTY LINK_DEPENDS ${KORVO_CONTENT_FILES} ${KORVO_FONT})

set(KORVO_PAGE_FILES index.html page.js manifest.webmanifest)
set(KORVO_PAGE_OUTPUTS)
foreach(file ${KORVO_PAGE_FILES})
  add_custom_command(OUTPUT ${KORVO_PAGE_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${KORVO_PAGE_SOURCE}/${file} ${KORVO_PAGE_DIR}/${file}
    DEPENDS ${KORVO_PAGE_SOURCE}/${file})
  list(APPEND KORVO_PAGE_OUTPUTS ${KORVO_PAGE_DIR}/${file})
endforeach()

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(KORVO_ICONS ${KORVO_PAGE_DIR}/icon-192.png ${KORVO_PAGE_DIR}/icon-512.png)
add_custom_command(OUTPUT ${KORVO_ICONS}
  COMMAND ${Python3_EXECUTABLE} ${KORVO_PAGE_SOURCE}/draw_icon.py
    ${CMAKE_SOURCE_DIR}/content/UI/LoadingView.json ${KORVO_PAGE_DIR}
  DEPENDS ${KORVO_PAGE_SOURCE}/draw_icon.py ${CMAKE_SOURCE_DIR}/content/UI/LoadingView.json)

# The service worker names its cache after a digest of every file it keeps,
# so each build replaces the last one's. Its list, with the worker, is also
# all that serve-web.sh lets out of the build folder.
set(KORVO_CACHED_FILES ${KORVO_PAGE_FILES} icon-192.png icon-512.png korvo.js korvo.wasm korvo.data)
string(REPLACE ";" "," KORVO_CACHED_LIST "${KORVO_CACHED_FILES}")
add_custom_command(OUTPUT ${KORVO_PAGE_DIR}/service-worker.js ${KORVO_PAGE_DIR}/page-files.txt
  COMMAND ${CMAKE_COMMAND} -DDIR=${KORVO_PAGE_DIR} -DFILES=${KORVO_CACHED_LIST}
    -DTEMPLATE=${KORVO_PAGE_SOURCE}/service-worker.js.in -P ${CMAKE_SOURCE_DIR}/cmake/WriteServiceWorker.cmake
  DEPENDS korvo ${KORVO_PAGE_OUTPUTS} ${KORVO_ICONS} ${KORVO_PAGE_SOURCE}/service-worker.js.in
    ${CMAKE_SOURCE_DIR}/cmake/WriteServiceWorker.cmake)
add_custom_target(korvo_page ALL DEPENDS ${KORVO_PAGE_DIR}/service-worker.js)
