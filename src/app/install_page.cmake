# Run by cmake --install after the program's files: a fresh seed page, never
# over one that is there. Set by the install(CODE) before it: MKDB (the
# brelu-mkdb program) and SEED_DIR (a folder under the prefix).
set(seed "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${SEED_DIR}/seed.mdb")
file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${SEED_DIR}")
# brelu-mkdb --if-missing leaves an existing file alone and succeeds; any
# other failure stops the install.
execute_process(COMMAND "${MKDB}" --if-missing "${seed}" RESULT_VARIABLE made)
if(NOT made EQUAL 0)
    message(FATAL_ERROR "brelu-mkdb could not make ${seed}")
endif()
message(STATUS "Seed page: ${seed}")
