# Fails when a source file includes a header of a folder its library (or
# test executable) does not link: a reach across the layers upward.
#   cmake -DWHAT=<target> -DALLOWED=<folders> -DFILES=<files> -DSTAMP=<file> -P CheckLayer.cmake
set(breaches "")
cmake_minimum_required(VERSION 3.25)
foreach(file IN LISTS FILES)
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[A-Za-z_]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([A-Za-z_]+)/.*$" "\\1" folder "${line}")
    if(NOT folder IN_LIST ALLOWED)
      string(APPEND breaches "\n  ${file}: ${line}")
    endif()
  endforeach()
endforeach()
if(breaches)
  message(FATAL_ERROR "${WHAT} includes from a layer it does not link (${ALLOWED}):${breaches}")
endif()
file(TOUCH ${STAMP})
