# The committed Windows icon must be what tools/icongen.cpp makes from the committed font
# image: a font changed without its icon, or an icon edited by hand, fails here.
execute_process(COMMAND ${TOOL} ${FONT} ${OUT} RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "tarnwick_icongen failed (${made})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${ICON} RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${ICON} is not what tarnwick_icongen makes from ${FONT}: run\n"
    "  tarnwick_icongen ${FONT} ${ICON}")
endif()
