# Lays out the web page from web/ and the built game, and packs it as a zip.
# Run with -DSOURCE=web/ -DGAME=<folder of tessel.js> -DOUT=<build folder> -DVERSION=x.y.z.
# Everything is made beside its place and moved in at the end, so a failure
# leaves neither a half-written page nor a half-written zip.
set(stage ${OUT}/web.new)
macro(fail message)
  file(REMOVE_RECURSE ${stage} ${OUT}/tessel-web.zip.new)
  message(FATAL_ERROR "${message}")
endmacro()
file(REMOVE_RECURSE ${stage} ${OUT}/tessel-web.zip.new)
file(MAKE_DIRECTORY ${stage}/tessel)
file(GLOB page_files ${SOURCE}/*)
list(FILTER page_files EXCLUDE REGEX "/sw\\.js$")
file(COPY ${page_files} DESTINATION ${stage}/tessel)
foreach(built tessel.js tessel.wasm tessel.data)
  if(NOT EXISTS ${GAME}/${built})
    fail("tessel: the web build made no ${built}")
  endif()
  file(COPY ${GAME}/${built} DESTINATION ${stage}/tessel)
endforeach()

# The service worker names every file of the page and a stamp of their contents:
# any change to any of them makes a new worker, and with it a new cache.
file(GLOB files RELATIVE ${stage}/tessel ${stage}/tessel/*)
list(SORT files)
set(listing "")
set(contents "")
foreach(f ${files})
  file(SHA256 ${stage}/tessel/${f} sum)
  string(APPEND contents "${f} ${sum}\n")
  string(APPEND listing "  './${f}',\n")
endforeach()
string(SHA256 stamp "${VERSION}\n${contents}")
string(SUBSTRING ${stamp} 0 16 stamp)
set(TESSEL_WEB_CACHE "tessel-${VERSION}-${stamp}")
set(TESSEL_WEB_FILES "  './',\n${listing}")
configure_file(${SOURCE}/sw.js ${stage}/tessel/sw.js @ONLY)

execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUT}/tessel-web.zip.new --format=zip tessel
                WORKING_DIRECTORY ${stage} RESULT_VARIABLE packed)
if(NOT packed EQUAL 0)
  fail("tessel: could not pack tessel-web.zip")
endif()
file(REMOVE_RECURSE ${OUT}/web)
file(RENAME ${stage}/tessel ${OUT}/web)
file(REMOVE_RECURSE ${stage})
file(RENAME ${OUT}/tessel-web.zip.new ${OUT}/tessel-web.zip)
