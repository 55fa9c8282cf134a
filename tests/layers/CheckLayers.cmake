# cmake -DSOURCE_DIR=... -P CheckLayers.cmake
#
# Fails when a file of a layer includes a header of a layer it does not
# build on. The layer order is written here once: each layer with its
# folders and the layers right below it (the ones below those are implied).
# The CMake targets link the same way (cmake/LayerFolders.cmake shows each
# target only the folders of what it links); this check reads the sources,
# so a wrong link line cannot hide an arrow pointing up.
cmake_minimum_required(VERSION 3.25)

# layer | its folders | the layers it builds on directly
set(VANTELM_LAYERS
  "platform   | platform                          | "
  "support    | support                           | platform"
  "container  | archive/common archive/container  | support"
  "records    | archive/records                   | container"
  "imaging    | archive/imaging                   | records"
  "kinds      | archive/kinds                     | records"
  "viewing    | viewing                           | kinds"
  "comparison | comparison                        | viewing"
  "extraction | extraction                        | kinds"
  "controls   | controls                          | platform"
  "desktop    | desktop                           | controls kinds"
  "display    | display                           | viewing controls"
  "deltascan  | deltascan                         | comparison display desktop"
  "packfill   | packfill                          | desktop imaging"
  "browser    | browser                           | display desktop extraction imaging"
  "cli        | cli                               | comparison extraction"
)

set(layers "")
foreach(row IN LISTS VANTELM_LAYERS)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 1 folders)
  list(GET fields 2 below)
  string(STRIP "${name}" name)
  separate_arguments(folders UNIX_COMMAND "${folders}")
  separate_arguments(below UNIX_COMMAND "${below}")
  list(APPEND layers ${name})
  set(folders_${name} ${folders})
  set(below_${name} ${below})
  # The layers below, with everything they build on: each row names only
  # layers of earlier rows, so their closures are complete already.
  set(reach_${name} ${name})
  foreach(lower IN LISTS below)
    if(NOT DEFINED reach_${lower})
      message(FATAL_ERROR "layer ${name} builds on ${lower}, which no earlier row defines")
    endif()
    list(APPEND reach_${name} ${reach_${lower}})
  endforeach()
  list(REMOVE_DUPLICATES reach_${name})
endforeach()

# The layer of an included path: the one with the longest folder it starts with.
function(layer_of path out)
  set(found "")
  set(length 0)
  foreach(name IN LISTS layers)
    foreach(folder IN LISTS folders_${name})
      string(LENGTH "${folder}/" folder_length)
      string(SUBSTRING "${path}" 0 ${folder_length} start)
      if(start STREQUAL "${folder}/" AND folder_length GREATER length)
        set(found ${name})
        set(length ${folder_length})
      endif()
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(faults "")
foreach(name IN LISTS layers)
  foreach(folder IN LISTS folders_${name})
    file(GLOB files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(file IN LISTS files)
      file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*/[^\"]*\"")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" included "${line}")
        layer_of("${included}" target)
        if(target STREQUAL "")
          list(APPEND faults "${file} includes ${included}, which is in no layer")
        elseif(NOT target IN_LIST reach_${name})
          list(APPEND faults "${file} (${name}) includes ${included} (${target}), a layer ${name} does not build on")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

# The README's layer table: a row per layer whose first column names exactly that
# layer's folders and whose last column names every layer it builds on directly
# and no layer above it, so that the table cannot drift from the order above.
if(DEFINED README)
  file(STRINGS ${README} rows ENCODING UTF-8 REGEX "^\\| `[^`]+/`.*\\|.*\\|.*\\|.*\\|$")
  set(described "")
  foreach(row IN LISTS rows)
    string(REPLACE ";" "," row "${row}")
    string(REGEX MATCHALL "[^|]+" cells "${row}")
    list(GET cells 0 folder_cell)
    list(GET cells -1 links_cell)
    string(REGEX MATCHALL "`[^`]+/`" row_folders "${folder_cell}")
    string(REGEX REPLACE "`([^`]+)/`" "\\1" row_folders "${row_folders}")
    set(row_layer "")
    foreach(name IN LISTS layers)
      set(wanted ${folders_${name}})
      set(given ${row_folders})
      list(SORT wanted)
      list(SORT given)
      if(wanted STREQUAL given)
        set(row_layer ${name})
      endif()
    endforeach()
    if(row_layer STREQUAL "")
      list(APPEND faults "README: the row of ${row_folders} names no layer's folders")
      continue()
    endif()
    list(APPEND described ${row_layer})
    string(REGEX MATCHALL "[a-z]+" words "${links_cell}")
    foreach(lower IN LISTS below_${row_layer})
      if(NOT lower IN_LIST words)
        list(APPEND faults "README: the row of ${row_layer} does not name ${lower}, which it builds on")
      endif()
    endforeach()
    foreach(word IN LISTS words)
      if(word IN_LIST layers AND NOT word IN_LIST reach_${row_layer})
        list(APPEND faults "README: the row of ${row_layer} names ${word}, which it does not build on")
      endif()
    endforeach()
  endforeach()
  foreach(name IN LISTS layers)
    if(NOT name IN_LIST described)
      list(APPEND faults "README: no row of the layer table for ${name} (${folders_${name}})")
    endif()
  endforeach()
endif()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "includes against the layer order:\n  ${text}")
endif()
message(STATUS "every include follows the layer order")
