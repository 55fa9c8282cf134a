# Run by cpack after it packs: a package whose Depends has no libraries from
# dpkg-shlibdeps is removed rather than shipped.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.deb$")
    execute_process(COMMAND dpkg-deb --field "${package}" Depends
                    OUTPUT_VARIABLE depends RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0 OR NOT depends MATCHES "libc6")
      file(REMOVE "${package}")
      message(FATAL_ERROR "${package} has no library dependencies (Depends: ${depends}); it was removed.")
    endif()
    message(STATUS "Depends: ${depends}")
  endif()
endforeach()
