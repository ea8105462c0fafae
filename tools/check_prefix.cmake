# Run by cmake --install before any file is copied: the installed program composes paths of
# its app directory, "../dbase/" or "../info/" and a file name, and each must fit in 80
# characters. TW_LONGEST_NAME is the longest "../dbase/NAME" or "../info/NAME" of the data.
set(app "${CMAKE_INSTALL_PREFIX}/share/tarnwick/app/")
string(LENGTH "${app}" len)
math(EXPR len "${len} + ${TW_LONGEST_NAME}")
if(len GREATER 80)
  message(FATAL_ERROR "The prefix ${CMAKE_INSTALL_PREFIX} is too long: the program's paths "
    "(${app}../dbase/...) may have at most 80 characters and would have ${len}. "
    "Choose a shorter PREFIX.")
endif()
