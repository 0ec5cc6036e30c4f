# Builds the probe target layering_NAME in BUILD: with MUST_FAIL, passes only
# when the compiler refused the probe's own file (a target the build lacks, or
# any other failure, does not count); else passes when it compiled.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target layering_${NAME}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(MUST_FAIL)
  if(status EQUAL 0)
    message(FATAL_ERROR "layering_${NAME} compiled, and must not:\n${output}")
  endif()
  if(NOT output MATCHES "${NAME}\\.cpp:[0-9]+:[0-9]+: (fatal )?error")
    message(FATAL_ERROR "layering_${NAME} failed for another reason than its file:\n${output}")
  endif()
elseif(NOT status EQUAL 0)
  message(FATAL_ERROR "layering_${NAME} did not compile:\n${output}")
endif()
