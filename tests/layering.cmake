# The game's layers see only what lies below them (cmake/layers.cmake): each
# probe is compiled as a file of one library, and only those marked to
# compile may (tests/layering/probe.cmake). The browser build, when the test
# command made one, has the same layers and its own probe targets.
function(layering_test test build probe labels)
  string(REPLACE ":" ";" fields ${probe})
  list(GET fields 0 name)
  list(GET fields 1 must_fail)
  add_test(NAME ${test}
           COMMAND ${CMAKE_COMMAND} -DBUILD=${build} -DNAME=${name} -DMUST_FAIL=${must_fail}
                   -P ${CMAKE_CURRENT_LIST_DIR}/layering/probe.cmake)
  set_tests_properties(${test} PROPERTIES LABELS "${labels}")
endfunction()

pyroskip_layering_probe_targets(native_probes)
foreach(probe ${native_probes})
  string(REGEX REPLACE ":.*" "" name ${probe})
  layering_test(layering_${name} ${CMAKE_BINARY_DIR} ${probe} layering)
endforeach()

if(PYROSKIP_WEB_BUILD)
  foreach(probe ${pyroskip_layering_probes})
    string(REPLACE ":" ";" fields ${probe})
    list(GET fields 0 name)
    list(GET fields 1 layer)
    list(GET fields 2 must_fail)
    # The browser has neither the window backend nor its sound vetting, nor
    # the window's session.
    if(NOT layer MATCHES "^(platform_(sdl|sound_vetting|text_ttf)|desktop)$")
      layering_test(layering_web_${name} ${PYROSKIP_WEB_BUILD} "${name}:${must_fail}"
                    "layering;web")
    endif()
  endforeach()
endif()
