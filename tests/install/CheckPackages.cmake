# cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK=... -DMODULE=... -DWINDOWS=a,b -DIDS=x,y -DVERSION=1.2.3
#       -DRPMLINT_CONFIG=packaging/rpmlint.toml -P CheckPackages.cmake
#
# Builds the packages as a distribution would check them: the .deb through
# lintian and installed into an empty root, the RPM through rpmlint, and the
# source archive unpacked and configured elsewhere.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Layout.cmake)
string(REPLACE "," ";" WINDOWS "${WINDOWS}")
string(REPLACE "," ";" IDS "${IDS}")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# What lintian and rpmlint print beyond their notes: a line a finding.
function(expect_no_findings tool)
  string(REGEX MATCHALL "(^|\n)[^\n]*[EW]: [^\n]*" findings "${out}")
  if(findings)
    message(FATAL_ERROR "${tool}:${findings}")
  endif()
endfunction()

function(expect_equal what actual expected)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${what}: \"${actual}\", not \"${expected}\"")
  endif()
endfunction()

find_checker(RPMBUILD rpmbuild rpm)
set(generators DEB)
if(RPMBUILD)
  list(APPEND generators RPM)
endif()
foreach(generator IN LISTS generators)
  run(${CMAKE_CPACK_COMMAND} --config ${BUILD_DIR}/CPackConfig.cmake -G ${generator} -B ${WORK})
endforeach()
file(GLOB deb ${WORK}/*.deb)
file(GLOB rpm ${WORK}/*.rpm)

# The .deb: its fields, lintian's verdict (a tag the package keeps would be
# overridden in the package, in share/lintian/overrides), and an install into
# a root that holds nothing else.
run(dpkg-deb --field ${deb} Version)
expect_equal("the .deb's version" "${out}" "${VERSION}\n")
run(dpkg-deb --field ${deb} Description)
# lintian sees the lines' lengths; a CMake list's ";" it takes for text.
if(out MATCHES "(^|\n) ;")
  message(FATAL_ERROR "the .deb's Description has a CMake list's \";\":\n${out}")
endif()
# No maintainer scripts: ldconfig has nothing to do for a private module,
# and the desktop's caches are refreshed by their own packages' triggers.
run(dpkg-deb --control ${deb} ${WORK}/control)
file(GLOB control RELATIVE ${WORK}/control ${WORK}/control/*)
expect_equal("the .deb's control files" "${control}" "control;md5sums")
find_checker(LINTIAN lintian lintian)
if(LINTIAN)
  run(${LINTIAN} --fail-on error,warning --tag-display-limit 0 ${deb})
  expect_no_findings(lintian)
endif()

set(root ${WORK}/root)
file(MAKE_DIRECTORY ${root}/var/lib/dpkg/info ${root}/var/lib/dpkg/updates)
file(TOUCH ${root}/var/lib/dpkg/status)
run(dpkg --root=${root} --log=/dev/null --force-not-root --force-depends --install ${deb})
run(dpkg --root=${root} --status vantelm)
if(NOT out MATCHES "\nStatus: install ok installed\n")
  message(FATAL_ERROR "dpkg did not install the .deb into ${root}:\n${out}")
endif()
file(GLOB top RELATIVE ${root} ${root}/*)
expect_equal("the folders the .deb fills" "${top}" "usr;var")
expect_layout(${root}/usr)
expect_versions(${root}/usr/bin)

# The RPM: the same files and version, and rpmlint's verdict.
if(RPMBUILD)
  run(rpm -qp --queryformat "%{VERSION}" ${rpm})
  expect_equal("the RPM's version" "${out}" "${VERSION}")
  run(rpm -qp --queryformat "[%{FILEMODES:perms} %{FILENAMES}\n]" ${rpm})
  string(REGEX MATCHALL "(^|\n)-[^ ]* /usr/[^\n]*" rpm_files "${out}")
  list(TRANSFORM rpm_files REPLACE "^\n?[^ ]* /usr/" "")
  list(SORT rpm_files)
  file(GLOB_RECURSE deb_files LIST_DIRECTORIES false RELATIVE ${root}/usr ${root}/usr/*)
  list(SORT deb_files)
  expect_equal("the RPM's files" "${rpm_files}" "${deb_files}")
  find_checker(RPMLINT rpmlint rpmlint)
  if(RPMLINT)
    run(${RPMLINT} -c ${RPMLINT_CONFIG} ${rpm})
    expect_no_findings(rpmlint)
  endif()
endif()

# The source archive: every file git tracks and no build folder or editor
# file, enough to configure a build elsewhere.
run(${CMAKE_CPACK_COMMAND} --config ${BUILD_DIR}/CPackSourceConfig.cmake -B ${WORK}/source)
set(top vantelm-${VERSION})
run(tar -tzf ${WORK}/source/${top}.tar.gz)
string(REGEX MATCHALL "[^\n]+" entries "${out}")
foreach(entry IN LISTS entries)
  if(NOT entry MATCHES "^${top}/" OR entry MATCHES "^${top}/(build[^/]*|out)/"
     OR entry MATCHES "(^|/)(\\.git|\\.cache|\\.vscode|\\.idea)(/|$)" OR entry MATCHES "(~|\\.sw[a-p]|\\.orig|\\.rej)$"
     OR entry MATCHES "/\\.?#[^/]*$")
    message(FATAL_ERROR "the source archive holds ${entry}")
  endif()
endforeach()
find_program(GIT git)
if(GIT AND EXISTS ${SOURCE_DIR}/.git)
  run(${GIT} -C ${SOURCE_DIR} ls-files)
  string(REGEX MATCHALL "[^\n]+" tracked "${out}")
  foreach(file IN LISTS tracked)
    if(EXISTS ${SOURCE_DIR}/${file} AND NOT "${top}/${file}" IN_LIST entries)
      message(FATAL_ERROR "the source archive lacks ${file}")
    endif()
  endforeach()
endif()
run(tar -xzf ${WORK}/source/${top}.tar.gz -C ${WORK}/source)
run(${CMAKE_COMMAND} -S ${WORK}/source/${top} -B ${WORK}/source/build -DVANTELM_BUILD_TESTS=ON)

file(REMOVE_RECURSE ${WORK})
message(STATUS "packages checked: ${generators} and the source archive")
