# What an install holds, where the README says it goes, for the install and
# the package tests. Expects MODULE (the image module's path under the
# prefix), WINDOWS and IDS (the window programs and their desktop entries,
# as lists) and VERSION.

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${status}):\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# Every file, relative to the prefix, and nothing else: a file the package
# should not ship (a system-wide defaults list, say) fails as well.
function(expect_layout prefix)
  set(expected bin/vantelm share/man/man1/vantelm.1.gz share/bash-completion/completions/vantelm ${MODULE}
               share/mime/packages/vantelm.xml share/doc/vantelm/copyright share/doc/vantelm/changelog.gz)
  foreach(program id IN ZIP_LISTS WINDOWS IDS)
    list(APPEND expected bin/${program} share/man/man1/${program}.1.gz share/applications/${id}.desktop
         share/icons/hicolor/scalable/apps/${program}.svg share/metainfo/${id}.metainfo.xml)
  endforeach()
  file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${prefix} ${prefix}/*)
  list(SORT expected)
  list(SORT installed)
  if(NOT installed STREQUAL expected)
    set(missing ${expected})
    list(REMOVE_ITEM missing ${installed})
    set(extra ${installed})
    list(REMOVE_ITEM extra ${expected})
    message(FATAL_ERROR "${prefix}: not installed: ${missing}; not expected: ${extra}")
  endif()
endfunction()

# Each program says the project's version: vantelm on the command line, the
# windows from what their start gave the application (as an About box shows it).
function(expect_versions bin)
  foreach(program vantelm ${WINDOWS})
    run(${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${bin}/${program} --version)
    if(NOT out STREQUAL "${program} ${VERSION}\n")
      message(FATAL_ERROR "${program} --version printed \"${out}\", not \"${program} ${VERSION}\"")
    endif()
  endforeach()
endfunction()

# A checker that reports nothing, when it is installed. CI must have it
# (scripts/install-deps.sh installs it): there a missing one is a failure.
function(find_checker variable program package)
  find_program(${variable} ${program})
  if(NOT ${variable})
    if("$ENV{CI}" STREQUAL "true")
      message(FATAL_ERROR "${program} is missing (package ${package}, see scripts/install-deps.sh)")
    endif()
    message(STATUS "${program} is not installed (package ${package}): not checked")
  endif()
  set(${variable} ${${variable}} PARENT_SCOPE)
endfunction()

function(expect_silent what)
  if(NOT out STREQUAL "" OR NOT err STREQUAL "")
    message(FATAL_ERROR "${what}:\n${out}${err}")
  endif()
endfunction()
