# Reads NEWS, the one list of releases, into what the packages and the
# AppStream entries show of it. A release there is
#
#   Vantelm 1.2.3 (2027-01-04)
#   --------------------------
#
#   - A change, wrapped onto lines
#     indented by two spaces.
#
# vantelm_read_news(FILE VERSION) checks that the newest release is VERSION
# (the project's) and sets, in the caller's scope:
#   VANTELM_RELEASE_DATE       the newest release's date, 2027-01-04
#   VANTELM_APPSTREAM_RELEASES the <release> elements, newest first
#   VANTELM_DEBIAN_CHANGELOG   the text of a Debian changelog
#   VANTELM_RPM_CHANGELOG      the entries of the RPM package's %changelog
# VANTELM_PACKAGE_CONTACT must be set: it signs the changelogs.

# The day of the week of a date (Sakamoto's method), as the changelogs name it.
function(vantelm_weekday year month day out)
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR at "${month} - 1")
  list(GET offsets ${at} offset)
  if(month LESS 3)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR index "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
  set(names Sun Mon Tue Wed Thu Fri Sat)
  list(GET names ${index} name)
  set(${out} ${name} PARENT_SCOPE)
endfunction()

function(vantelm_xml_text text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(vantelm_read_news file version)
  # A ";" would split CMake's lists: it stands in as a word until the end.
  set(semicolon "@vantelm-semicolon@")
  file(READ ${file} text)
  string(REPLACE ";" "${semicolon}" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(appstream "")
  set(debian "")
  set(rpm "")
  set(releases "")
  set(months "Jan;Feb;Mar;Apr;May;Jun;Jul;Aug;Sep;Oct;Nov;Dec")
  # Each release's changes, an item a list entry; "" before the first release.
  set(release "")
  set(items "")
  set(item "")
  # One more pass with an empty heading closes the last release.
  list(APPEND lines "Vantelm end (0000-00-00)")
  foreach(line IN LISTS lines)
    if(line MATCHES "^Vantelm ([^ ]+) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
      set(next_release ${CMAKE_MATCH_1})
      set(next_date ${CMAKE_MATCH_2}-${CMAKE_MATCH_3}-${CMAKE_MATCH_4})
      set(next_ymd ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4})
      if(NOT item STREQUAL "")
        list(APPEND items "${item}")
      endif()
      if(NOT release STREQUAL "")
        if(items STREQUAL "")
          message(FATAL_ERROR "${file}: release ${release} lists no change")
        endif()
        list(GET ymd 0 y)
        list(GET ymd 1 m)
        list(GET ymd 2 d)
        math(EXPR m "${m}")  # without the leading zero
        math(EXPR d "${d}")
        vantelm_weekday(${y} ${m} ${d} weekday)
        math(EXPR month_index "${m} - 1")
        list(GET months ${month_index} month)
        string(LENGTH "${d}" d_length)
        set(dd ${d})
        if(d_length EQUAL 1)
          set(dd 0${d})
        endif()
        string(APPEND appstream "    <release version=\"${release}\" date=\"${date}\">\n"
                                "      <description>\n        <ul>\n")
        string(APPEND debian "vantelm (${release}) unstable; urgency=medium\n\n")
        string(APPEND rpm "* ${weekday} ${month} ${dd} ${y} ${VANTELM_PACKAGE_CONTACT} - ${release}-1\n")
        foreach(change IN LISTS items)
          # Lines were joined with a newline; the XML takes the words as one text.
          string(REPLACE "\n" " " flowing "${change}")
          vantelm_xml_text("${flowing}" flowing)
          string(APPEND appstream "          <li>${flowing}</li>\n")
          string(REPLACE "\n" "\n    " indented "${change}")
          string(APPEND debian "  * ${indented}\n")
          string(REPLACE "\n" "\n  " indented "${change}")
          string(REPLACE "%" "%%" indented "${indented}")  # rpmbuild would expand a macro
          string(APPEND rpm "- ${indented}\n")
        endforeach()
        string(APPEND appstream "        </ul>\n      </description>\n    </release>\n")
        string(APPEND debian "\n -- ${VANTELM_PACKAGE_CONTACT}  ${weekday}, ${dd} ${month} ${y} 00:00:00 +0000\n\n")
        string(APPEND rpm "\n")
      endif()
      set(release ${next_release})
      set(date ${next_date})
      set(ymd ${next_ymd})
      list(APPEND releases ${release})
      set(items "")
      set(item "")
    elseif(release STREQUAL "")
      # The file's own introduction.
    elseif(line MATCHES "^- (.*)$")
      if(NOT item STREQUAL "")
        list(APPEND items "${item}")
      endif()
      set(item "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  ([^ ].*)$" AND NOT item STREQUAL "")
      string(APPEND item "\n${CMAKE_MATCH_1}")
    elseif(NOT line MATCHES "^-*$")
      message(FATAL_ERROR "${file}: a change starts with \"- \" and goes on indented by two spaces: ${line}")
    endif()
  endforeach()
  list(GET releases 0 newest)
  if(NOT newest STREQUAL version)
    message(FATAL_ERROR "${file} starts with release ${newest}, but the project's version is ${version}: "
                        "add the release to ${file} or change the version in CMakeLists.txt")
  endif()
  string(REGEX MATCH "date=\"([^\"]+)\"" _ "${appstream}")
  set(VANTELM_RELEASE_DATE ${CMAKE_MATCH_1} PARENT_SCOPE)
  string(STRIP "${appstream}" appstream)
  string(REPLACE "${semicolon}" ";" appstream "${appstream}")
  set(VANTELM_APPSTREAM_RELEASES "${appstream}" PARENT_SCOPE)
  string(STRIP "${debian}" debian)
  string(REPLACE "${semicolon}" ";" debian "${debian}")
  set(VANTELM_DEBIAN_CHANGELOG "${debian}\n" PARENT_SCOPE)
  string(STRIP "${rpm}" rpm)
  string(REPLACE "${semicolon}" ";" rpm "${rpm}")
  set(VANTELM_RPM_CHANGELOG "${rpm}\n" PARENT_SCOPE)
endfunction()
