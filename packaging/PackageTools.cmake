# Read by cpack before it packs: without these tools CPack would quietly
# build a package whose Depends lacks every library the programs link.
foreach(tool dpkg-shlibdeps dpkg-deb file)
  find_program(VANTELM_TOOL_${tool} ${tool})
  if(NOT VANTELM_TOOL_${tool})
    message(FATAL_ERROR "Packaging needs ${tool}; scripts/install-deps.sh installs it (packages dpkg-dev and file).")
  endif()
endforeach()
