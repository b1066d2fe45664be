# The browser build: the game as tessel.js with tessel.wasm, its assets packed
# in tessel.data with their places in tessel.files.json, and the target
# `web-page`, which lays out the page in web/ and packs it as tessel-web.zip,
# both whole or not at all.
set_target_properties(tessel PROPERTIES SUFFIX ".js")
set(TESSEL_WEB_GLUE ${PROJECT_SOURCE_DIR}/src/toolkit/web/glue.js)
target_link_options(tessel PRIVATE
  # The game's loop never returns to the browser; asyncify lets its empty polls yield.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  # The page fetches the data file itself, beside the game; glue.js unpacks it.
  -sFORCE_FILESYSTEM=1
  "SHELL:--pre-js ${TESSEL_WEB_GLUE}")
set_property(TARGET tessel APPEND PROPERTY LINK_DEPENDS ${TESSEL_WEB_GLUE})

# The assets in one file, and where each lies in it, by emscripten's own packer;
# the title's picture in a file of its own, tessel-title.data, which the page
# shows while the rest comes.
file(GLOB_RECURSE TESSEL_RES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/res/*)
set(TESSEL_TITLE ${PROJECT_SOURCE_DIR}/res/about/back.bmp)
find_program(TESSEL_FILE_PACKAGER file_packager PATHS ${EMSCRIPTEN_ROOT_PATH}/tools NO_DEFAULT_PATH
             NO_CMAKE_FIND_ROOT_PATH REQUIRED)
# Beside tessel.js, where the page's layout takes them from.
set(TESSEL_WEB_DATA ${CMAKE_BINARY_DIR})
add_custom_command(
  OUTPUT ${TESSEL_WEB_DATA}/tessel.data ${TESSEL_WEB_DATA}/tessel.files.json
  # The desktop window's icon has no window here: the page has its own.
  COMMAND ${TESSEL_FILE_PACKAGER} ${TESSEL_WEB_DATA}/tessel.data --preload ${PROJECT_SOURCE_DIR}/res@res
          --exclude ${PROJECT_SOURCE_DIR}/res/icon.bmp ${TESSEL_TITLE}
          --js-output=${TESSEL_WEB_DATA}/data-loader.js --separate-metadata
  COMMAND ${CMAKE_COMMAND} -E rename ${TESSEL_WEB_DATA}/data-loader.js.metadata ${TESSEL_WEB_DATA}/tessel.files.json
  COMMAND ${CMAKE_COMMAND} -E remove ${TESSEL_WEB_DATA}/data-loader.js
  DEPENDS ${TESSEL_RES}
  COMMENT "Packing the assets in tessel.data"
  VERBATIM)
add_custom_command(
  OUTPUT ${TESSEL_WEB_DATA}/tessel-title.data
  COMMAND ${CMAKE_COMMAND} -E copy ${TESSEL_TITLE} ${TESSEL_WEB_DATA}/tessel-title.data
  DEPENDS ${TESSEL_TITLE}
  VERBATIM)

file(GLOB TESSEL_WEB_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/web/index.html ${CMAKE_BINARY_DIR}/tessel-web.zip
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/web -DGAME=$<TARGET_FILE_DIR:tessel>
          -DOUT=${CMAKE_BINARY_DIR} -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/web-page.cmake
  DEPENDS tessel ${TESSEL_WEB_DATA}/tessel.data ${TESSEL_WEB_DATA}/tessel.files.json ${TESSEL_WEB_DATA}/tessel-title.data
          ${TESSEL_WEB_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/web-page.cmake
  COMMENT "Laying out the web page and packing tessel-web.zip"
  VERBATIM)
add_custom_target(web-page ALL DEPENDS ${CMAKE_BINARY_DIR}/web/index.html ${CMAKE_BINARY_DIR}/tessel-web.zip)

# The browser tests compare the canvas with frames that the native build's
# render_frame composes; without it there are none.
set(TESSEL_RENDER "" CACHE FILEPATH "the native build's tests/render_frame, which composes the browser tests' reference frames")
include(CTest)
if(BUILD_TESTING AND TESSEL_RENDER)
  add_subdirectory(tests/web)
endif()

# What the page's figures are measured beside, for the benchmarks alone: a
# minimal emscripten SDL page that shows the title's picture, and a blank page (tests/bench/web/).
if(TESSEL_BENCHMARKS)
  set(TESSEL_WEB_BENCH ${PROJECT_SOURCE_DIR}/tests/bench/web)
  add_executable(web_minimal ${TESSEL_WEB_BENCH}/minimal.c)
  set_target_properties(web_minimal PROPERTIES OUTPUT_NAME index SUFFIX ".html"
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench/minimal)
  target_link_libraries(web_minimal PRIVATE tessel_sdl)
  target_link_options(web_minimal PRIVATE -sENVIRONMENT=web -sMINIFY_HTML=0
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/res/about/back.bmp@res/about/back.bmp" --use-preload-plugins
    "SHELL:--shell-file ${TESSEL_WEB_BENCH}/minimal.html")
  set_property(TARGET web_minimal APPEND PROPERTY LINK_DEPENDS ${TESSEL_WEB_BENCH}/minimal.html)
endif()
