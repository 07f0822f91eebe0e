# Writes the AppStream metainfo from its template with the build's web addresses: the
# game's page (ZINDORRA_HOMEPAGE) and the pictures of packaging/screenshots where they
# are published (ZINDORRA_SCREENSHOT_URL, ending in /). Neither is written when its
# setting is empty. Included by Install.cmake; the package test runs it on its own:
#   cmake -DIN=... -DOUT=... -DCAPTIONS=... -DZINDORRA_APP_ID=... -DPROJECT_VERSION=...
#         [-DZINDORRA_HOMEPAGE=...] [-DZINDORRA_SCREENSHOT_URL=...] -P Metainfo.cmake
function(zindorra_write_metainfo in out captions)
  set(ZINDORRA_METAINFO_URLS "")
  if(ZINDORRA_HOMEPAGE)
    set(ZINDORRA_METAINFO_URLS "  <url type=\"homepage\">${ZINDORRA_HOMEPAGE}</url>\n")
  endif()
  set(ZINDORRA_METAINFO_SCREENSHOTS "")
  if(ZINDORRA_SCREENSHOT_URL)
    file(STRINGS ${captions} _shots REGEX "^[^#].* = ")
    set(_type " type=\"default\"")
    string(APPEND ZINDORRA_METAINFO_SCREENSHOTS "  <screenshots>\n")
    foreach(_line ${_shots})
      string(REGEX REPLACE " = .*" "" _file "${_line}")
      string(REGEX REPLACE "^[^=]* = " "" _caption "${_line}")
      # The game's canvas: the headless driver draws every picture at this size.
      string(APPEND ZINDORRA_METAINFO_SCREENSHOTS
             "    <screenshot${_type}>\n      <caption>${_caption}</caption>\n"
             "      <image type=\"source\" width=\"720\" height=\"1280\">${ZINDORRA_SCREENSHOT_URL}${_file}</image>\n"
             "    </screenshot>\n")
      set(_type "")
    endforeach()
    string(APPEND ZINDORRA_METAINFO_SCREENSHOTS "  </screenshots>\n")
  endif()
  configure_file(${in} ${out} @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  zindorra_write_metainfo(${IN} ${OUT} ${CAPTIONS})
endif()
