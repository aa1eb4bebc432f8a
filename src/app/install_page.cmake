# Run by cmake --install after the program's files: a fresh page file beside
# the program, never over a saved one, and the launcher link in bin/.
# Set by the install(CODE) before it: MKDB (the brelu-mkdb program), APP_DIR
# and BIN_DIR (folders under the prefix).
set(app "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${APP_DIR}")
# brelu-mkdb --if-missing leaves an existing file alone and succeeds; any
# other failure stops the install.
execute_process(COMMAND "${MKDB}" --if-missing "${app}/brelu.mdb" RESULT_VARIABLE made)
if(NOT made EQUAL 0)
    message(FATAL_ERROR "brelu-mkdb could not make ${app}/brelu.mdb")
endif()
message(STATUS "Page file: ${app}/brelu.mdb")

set(bin "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${BIN_DIR}")
file(MAKE_DIRECTORY "${bin}")
file(CREATE_LINK "../${APP_DIR}/brelu" "${bin}/brelu" SYMBOLIC)
message(STATUS "Launcher: ${bin}/brelu")
