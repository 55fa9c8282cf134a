# cmake -DBUILD_DIR=... -DPREFIX=... -DMODULE=lib/vantelm/vantelm-imaging.so -DWINDOWS=deltascan,packfill
#       -DIDS=org.vantelm.deltascan,org.vantelm.packfill -DVERSION=1.2.3 -P CheckInstall.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Layout.cmake)
string(REPLACE "," ";" WINDOWS "${WINDOWS}")
string(REPLACE "," ";" IDS "${IDS}")
set(work ${PREFIX}-work)
file(REMOVE_RECURSE ${PREFIX} ${work})
file(MAKE_DIRECTORY ${work})

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})
expect_layout(${PREFIX})
expect_versions(${PREFIX}/bin)

# The installed program runs on its own: an empty old-style archive (92 zero
# bytes), a file added, listed and extracted again.
run(truncate -s 92 ${work}/empty.lod)
file(WRITE ${work}/note.txt "installed and working\n")
run(${PREFIX}/bin/vantelm add ${work}/empty.lod ${work}/note.txt)
run(${PREFIX}/bin/vantelm list ${work}/empty.lod)
if(NOT out MATCHES "note\\.txt")
  message(FATAL_ERROR "the added file is not listed: ${out}")
endif()
run(${PREFIX}/bin/vantelm extract ${work}/empty.lod -C ${work}/out)
file(READ ${work}/out/note.txt back)
if(NOT back STREQUAL "installed and working\n")
  message(FATAL_ERROR "extracted: ${back}")
endif()

# A bitmap is converted by the image module, which the installed vantelm
# finds in the library folder: a 1x1 24-bit BMP, stored as pixel.pcx.
run(sh -c "printf '\\102\\115\\072\\000\\000\\000\\000\\000\\000\\000\\066\\000\\000\\000\\050\\000\\000\\000\\001\\000\\000\\000\\001\\000\\000\\000\\001\\000\\030\\000\\000\\000\\000\\000\\004\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\377\\000' > ${work}/pixel.bmp")
run(${PREFIX}/bin/vantelm add ${work}/empty.lod ${work}/pixel.bmp)
run(${PREFIX}/bin/vantelm list ${work}/empty.lod)
if(NOT out MATCHES "pixel\\.pcx")
  message(FATAL_ERROR "the added bitmap is not listed: ${out}")
endif()
# Without the module every other command still works, and adding a bitmap
# says what is missing.
file(REMOVE ${PREFIX}/${MODULE})
run(${PREFIX}/bin/vantelm list ${work}/empty.lod)
execute_process(COMMAND ${PREFIX}/bin/vantelm add ${work}/empty.lod ${work}/pixel.bmp
                RESULT_VARIABLE status ERROR_VARIABLE err)
if(status EQUAL 0 OR NOT err MATCHES "image module vantelm-imaging\\.so")
  message(FATAL_ERROR "adding a bitmap without the image module (${status}): ${err}")
endif()

find_program(VALIDATE desktop-file-validate)
if(NOT VALIDATE)
  message(FATAL_ERROR "desktop-file-validate is missing (package desktop-file-utils, see scripts/install-deps.sh)")
endif()
foreach(program id IN ZIP_LISTS WINDOWS IDS)
  set(entry ${PREFIX}/share/applications/${id}.desktop)
  run(${VALIDATE} ${entry})
  expect_silent("desktop-file-validate ${entry}")
  # The entry starts the installed program, shows its icon, and matches its
  # windows (X11 instance name; on Wayland the app id is the entry's name).
  file(STRINGS ${entry} lines)
  # deltascan takes the original and the modified archive, packfill one.
  if(program STREQUAL "deltascan")
    set(exec "Exec=deltascan %F")
  else()
    set(exec "Exec=${program} %f")
  endif()
  foreach(expected "${exec}" "Icon=${program}" "StartupWMClass=${program}"
                   "MimeType=application/x-quorvan-lod;application/x-quorvan-snd;application/x-quorvan-vid;")
    if(NOT expected IN_LIST lines)
      message(FATAL_ERROR "${entry} lacks ${expected}")
    endif()
  endforeach()
endforeach()

# The archives' MIME types: LOD archives and savegames by extension and by
# the "LOD\0" of the newer header, the others by extension.
find_program(UPDATE_MIME update-mime-database)
if(NOT UPDATE_MIME)
  message(FATAL_ERROR "update-mime-database is missing (package shared-mime-info, see scripts/install-deps.sh)")
endif()
# With the prefix among the data folders, anything it says is a fault in the XML.
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_DIRS=${PREFIX}/share ${UPDATE_MIME} ${PREFIX}/share/mime
                RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "update-mime-database (${status}): ${err}")
endif()
file(STRINGS ${PREFIX}/share/mime/globs2 globs)
foreach(expected "application/x-quorvan-lod:*.lod" "application/x-quorvan-lod:*.qv6" "application/x-quorvan-lod:*.qv7"
                 "application/x-quorvan-lod:*.kyr" "application/x-quorvan-snd:*.snd" "application/x-quorvan-vid:*.vid")
  string(FIND "${globs}" ":${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "share/mime/globs2 lacks ${expected}: ${globs}")
  endif()
endforeach()
file(READ ${PREFIX}/share/mime/magic magic HEX)
# [50:application/x-quorvan-lod] then >0=, a length of 4 and L O D \0
string(HEX "application/x-quorvan-lod]\n>0=" wanted)
if(NOT magic MATCHES "${wanted}00044c4f4400")
  message(FATAL_ERROR "share/mime/magic has no LOD\\0 rule for application/x-quorvan-lod")
endif()

# The software centres' entries: each one valid, its desktop entry beside it,
# and its newest release the project's version.
find_checker(APPSTREAMCLI appstreamcli appstream)
if(APPSTREAMCLI)
  run(${APPSTREAMCLI} validate-tree --no-net --pedantic --explain ${PREFIX})
  if(NOT out MATCHES "^[^\n]*Validation was successful\\.[^\n]*\n$")
    message(FATAL_ERROR "appstreamcli validate-tree ${PREFIX}:\n${out}${err}")
  endif()
endif()
foreach(id IN LISTS IDS)
  file(READ ${PREFIX}/share/metainfo/${id}.metainfo.xml metainfo)
  foreach(expected "<id>${id}</id>" "<launchable type=\"desktop-id\">${id}.desktop</launchable>"
                   "<release version=\"${VERSION}\"" "<mediatype>application/x-quorvan-lod</mediatype>"
                   "<mediatype>application/x-quorvan-snd</mediatype>" "<mediatype>application/x-quorvan-vid</mediatype>")
    string(FIND "${metainfo}" "${expected}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "share/metainfo/${id}.metainfo.xml lacks ${expected}")
    endif()
  endforeach()
endforeach()

file(REMOVE_RECURSE ${PREFIX} ${work})
message(STATUS "installed layout checked: vantelm ${WINDOWS}")
