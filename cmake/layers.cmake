# Checks the layers' includes under SOURCE_DIR (src/): platform/ includes no
# ui/ or app/ header, ui/ no app/ header, and no include climbs out with "../".
# Within app/, the game and settings rooms include nothing of the windows, of
# the start or of ui/: what Korvanta knows and keeps works without a window.
# Every layer's library sees all of src/, so the compiler would not notice.
# No file includes an iostream header: linked statically, their stream and
# locale machinery adds about 700 KB to the exe.
# Usage: cmake -DSOURCE_DIR=<src> -P layers.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "SOURCE_DIR is not a folder: '${SOURCE_DIR}'")
endif()

# Headers a layer must not reach, by layer.
set(forbidden_platform "ui/;app/")
set(forbidden_ui "app/")
# And by room of app/.
set(forbidden_app/game "ui/;app/windows/;app/start/")
set(forbidden_app/settings "ui/;app/windows/;app/start/")
# Headers no layer may include.
set(forbidden_streams fstream iostream sstream istream ostream iomanip)

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.in")
set(checked 0)
set(faults "")
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" layer "${file}")
  set(room "")
  if(file MATCHES "^app/([^/]+)/")
    set(room "app/${CMAKE_MATCH_1}")
  endif()
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
  math(EXPR checked "${checked} + 1")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"]")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    string(REPLACE "\\" "/" header "${header}")
    if(header IN_LIST forbidden_streams)
      list(APPEND faults "src/${file}: <${header}>: no iostreams under src/ (about 700 KB of the exe)")
    endif()
    if(header MATCHES "(^|/)\\.\\./")
      list(APPEND faults "src/${file}: ${header}: no include may climb out with \"../\"")
    endif()
    foreach(part IN ITEMS ${layer} ${room})
      foreach(prefix IN LISTS forbidden_${part})
        string(FIND "${header}" "${prefix}" at)
        if(at EQUAL 0)
          list(APPEND faults "src/${file}: ${header}: ${part}/ must not include ${prefix}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "Includes that break the layers or bring in iostreams:\n${text}")
endif()
message(STATUS "layers: ${checked} files under src/, no include breaks the layers, none is an iostream")
