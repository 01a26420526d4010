# cmake -DDIR=... -DFILES=a,b,c -DTEMPLATE=... -P WriteServiceWorker.cmake
# Writes DIR/service-worker.js, which keeps FILES offline, and
# DIR/page-files.txt, the page's files one a line (FILES and the worker):
# all that scripts/serve-web.sh serves of DIR.
string(REPLACE "," ";" FILES "${FILES}")
set(digests "")
set(quoted "'./'")
foreach(file ${FILES})
  file(SHA256 ${DIR}/${file} digest)
  string(APPEND digests "${file}:${digest}\n")
  string(APPEND quoted ", '${file}'")
endforeach()
string(SHA256 build_id "${digests}")
string(SUBSTRING ${build_id} 0 16 KORVO_BUILD_ID)
set(KORVO_CACHED_FILES ${quoted})
configure_file(${TEMPLATE} ${DIR}/service-worker.js @ONLY)
list(APPEND FILES service-worker.js)
string(REPLACE ";" "\n" page_files "${FILES}")
file(WRITE ${DIR}/page-files.txt "${page_files}\n")
