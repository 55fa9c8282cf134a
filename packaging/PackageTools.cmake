# Read by cpack before each generator packs.

# The packages install under /usr; the source archive keeps the tree's own paths.
if(CPACK_GENERATOR MATCHES "^(DEB|RPM)$")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()

# Without these tools cpack would quietly build a package whose dependencies
# lack every library the programs link, or fail halfway.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(tools dpkg-shlibdeps dpkg-deb file)
  set(packages "dpkg-dev and file")
elseif(CPACK_GENERATOR STREQUAL "RPM")
  set(tools rpmbuild)
  set(packages "rpm")
else()
  set(tools "")
endif()
foreach(tool IN LISTS tools)
  find_program(VANTELM_TOOL_${tool} ${tool})
  if(NOT VANTELM_TOOL_${tool})
    message(FATAL_ERROR "Packaging (${CPACK_GENERATOR}) needs ${tool}; scripts/install-deps.sh installs it "
                        "(packages ${packages}).")
  endif()
endforeach()
