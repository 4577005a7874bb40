# Each layer's library sees only the include folders of the layers below it.
# Sources include "platform/X.h" and "ui/X.h", so a layer's include root is a
# folder in the build tree holding a link to that layer's folder alone.
function(korvanta_layer_include target layer)
  set(root ${CMAKE_BINARY_DIR}/layers/${layer})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${layer})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${layer} ${root}/${layer} RESULT failed SYMBOLIC)
    if(failed)
      message(FATAL_ERROR "Cannot link ${root}/${layer} to src/${layer} (${failed}); on Windows, "
                          "symbolic links need developer mode or administrator rights.")
    endif()
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
