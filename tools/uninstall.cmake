# Removes what the last `cmake --install` of a build tree installed, as its
# install_manifest.txt lists it (below DESTDIR when that is set, as for the install), then the program's own directories under
# share/tarnwick when they are left empty.
#
#   [DESTDIR=...] cmake -DMANIFEST=BUILD/install_manifest.txt -P tools/uninstall.cmake
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} is missing (make install writes it)")
endif()
file(STRINGS "${MANIFEST}" files)
set(dirs "")
foreach(f ${files})
  set(f "$ENV{DESTDIR}${f}")
  if(EXISTS "${f}" OR IS_SYMLINK "${f}")
    file(REMOVE "${f}")
    message(STATUS "Removed ${f}")
  endif()
  get_filename_component(dir "${f}" DIRECTORY)
  if(dir MATCHES "/share/tarnwick(/|$)")
    list(APPEND dirs "${dir}")
  endif()
endforeach()
# share/tarnwick/app and the like first, then share/tarnwick itself.
list(REMOVE_DUPLICATES dirs)
foreach(dir ${dirs})
  file(GLOB left "${dir}/*")
  if(NOT left)
    file(REMOVE_RECURSE "${dir}")
  endif()
  string(REGEX REPLACE "(/share/tarnwick)/.*$" "\\1" top "${dir}")
  file(GLOB left "${top}/*")
  if(NOT left AND IS_DIRECTORY "${top}")
    file(REMOVE_RECURSE "${top}")
  endif()
endforeach()
