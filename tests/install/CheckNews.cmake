# cmake -DNEWS_SCRIPT=packaging/News.cmake -DWORK=... -P CheckNews.cmake
#
# NEWS made into the three forms of release notes: the days of the week, the
# characters XML, rpmbuild or CMake's lists would take for their own, and a
# version that is not NEWS's newest refused.
cmake_minimum_required(VERSION 3.25)
include(${NEWS_SCRIPT})
set(VANTELM_PACKAGE_CONTACT "Maintainers <team@vantelm.org>")
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/NEWS [[
The releases.

Vantelm 2.0.0 (2024-02-29)
--------------------------

- Fish & <chips>; 100% done
  over two lines.
- Second.

Vantelm 1.0.0 (2000-03-01)
--------------------------

- Old.
]])
vantelm_read_news(${WORK}/NEWS 2.0.0)

function(expect text what)
  foreach(expected IN LISTS ARGN)
    string(FIND "${text}" "${expected}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${what} lacks \"${expected}\":\n${text}")
    endif()
  endforeach()
endfunction()

if(NOT VANTELM_RELEASE_DATE STREQUAL "2024-02-29")
  message(FATAL_ERROR "release date ${VANTELM_RELEASE_DATE}")
endif()
expect("${VANTELM_APPSTREAM_RELEASES}" "the AppStream releases"
       "<release version=\"2.0.0\" date=\"2024-02-29\">"
       "<li>Fish &amp; &lt;chips&gt;\; 100% done over two lines.</li>\n          <li>Second.</li>"
       "<release version=\"1.0.0\" date=\"2000-03-01\">")
expect("${VANTELM_DEBIAN_CHANGELOG}" "the Debian changelog"
       "vantelm (2.0.0) unstable\; urgency=medium\n\n  * Fish & <chips>\; 100% done\n    over two lines.\n  * Second.\n"
       " -- Maintainers <team@vantelm.org>  Thu, 29 Feb 2024 00:00:00 +0000\n\nvantelm (1.0.0)"
       " -- Maintainers <team@vantelm.org>  Wed, 01 Mar 2000 00:00:00 +0000\n")
expect("${VANTELM_RPM_CHANGELOG}" "the RPM changelog"
       "* Thu Feb 29 2024 Maintainers <team@vantelm.org> - 2.0.0-1\n- Fish & <chips>\; 100%% done\n  over two lines.\n"
       "* Wed Mar 01 2000 Maintainers <team@vantelm.org> - 1.0.0-1\n- Old.\n")

execute_process(COMMAND ${CMAKE_COMMAND} -DNEWS_SCRIPT=${NEWS_SCRIPT} -DNEWS=${WORK}/NEWS -DVERSION=2.0.1
                        -P ${CMAKE_CURRENT_LIST_DIR}/ReadNews.cmake
                RESULT_VARIABLE status ERROR_VARIABLE err)
string(REGEX REPLACE "[ \n]+" " " err "${err}")  # CMake wraps the message's lines
if(status EQUAL 0 OR NOT err MATCHES "starts with release 2\\.0\\.0, but the project's version is 2\\.0\\.1")
  message(FATAL_ERROR "a version NEWS does not start with (${status}): ${err}")
endif()
file(REMOVE_RECURSE ${WORK})
