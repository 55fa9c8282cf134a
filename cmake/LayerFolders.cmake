# Each layer of the tree is one target. Its include directory shows only its
# own folders, under their names from the project root ("platform/Stream.h",
# "archive/kinds/KtArchive.h"): a symbolic link per folder in the build tree.
# A file therefore reaches the headers of its own layer and of the layers its
# target links, and an #include of any other folder does not compile.
#
#   vantelm_layer_folders(vantelm_container archive/common archive/container)
function(vantelm_layer_folders target)
  set(root ${PROJECT_BINARY_DIR}/layers/${target})
  foreach(folder IN LISTS ARGN)
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
