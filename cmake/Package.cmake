# The release zip: korvanta.exe, the language file, a short guide for players,
# the changelog and the licence, all at the top of the archive, which is what Windows'
# "Extract All" expects (it makes the folder itself).

# Notepad before Windows 10 shows LF-only text as one long line.
function(korvanta_crlf_text source target)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${target} "${text}")
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()

set(KORVANTA_PACKAGE_TEXTS ${CMAKE_BINARY_DIR}/package-texts)
korvanta_crlf_text(${CMAKE_SOURCE_DIR}/packaging/README.txt ${KORVANTA_PACKAGE_TEXTS}/README.txt)
korvanta_crlf_text(${CMAKE_SOURCE_DIR}/LICENSE ${KORVANTA_PACKAGE_TEXTS}/LICENSE.txt)
korvanta_crlf_text(${CMAKE_SOURCE_DIR}/CHANGELOG.md ${KORVANTA_PACKAGE_TEXTS}/CHANGELOG.txt)

install(TARGETS korvanta RUNTIME DESTINATION .)
install(FILES ${CMAKE_SOURCE_DIR}/data/KorvantaLanguages.ini ${KORVANTA_PACKAGE_TEXTS}/README.txt
              ${KORVANTA_PACKAGE_TEXTS}/LICENSE.txt ${KORVANTA_PACKAGE_TEXTS}/CHANGELOG.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME korvanta)
set(CPACK_PACKAGE_VENDOR "The Korvanta authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Korvanta, a launcher for Civilization IV and Warlords")
set(CPACK_PACKAGE_FILE_NAME korvanta-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
