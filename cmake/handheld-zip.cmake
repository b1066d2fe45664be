# Packs the handheld's zip: a folder tessel/ with the program as tessel.gpe,
# res/, an icon and a readme. A program the handheld cannot run is refused
# with one line, and no zip is left, not even one from before.
# Run with -DPROGRAM=<the game> -DSOURCE=<the project> -DOUT=<folder for the zip>.
set(zip ${OUT}/tessel-handheld.zip)
set(stage ${OUT}/handheld)
file(REMOVE_RECURSE ${stage} ${zip})
execute_process(COMMAND sh ${SOURCE}/cmake/check-arm-elf.sh ${PROGRAM} RESULT_VARIABLE runnable)
if(NOT runnable EQUAL 0)
  message(FATAL_ERROR "no zip")
endif()
file(MAKE_DIRECTORY ${stage}/tessel)
file(COPY_FILE ${PROGRAM} ${stage}/tessel/tessel.gpe)
file(COPY ${SOURCE}/res DESTINATION ${stage}/tessel)
file(COPY_FILE ${SOURCE}/dist/tessel.png ${stage}/tessel/tessel.png)
file(COPY_FILE ${SOURCE}/dist/readme-handheld.txt ${stage}/tessel/readme.txt)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip tessel
                WORKING_DIRECTORY ${stage} RESULT_VARIABLE packed)
if(NOT packed EQUAL 0)
  file(REMOVE ${zip})
  message(FATAL_ERROR "tessel: could not pack ${zip}")
endif()
