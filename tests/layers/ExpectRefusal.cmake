# Runs the layer check on tests/fixtures/layers and expects it to refuse the tree with each of
# the findings below. cmake -DCHECK=<CheckLayers.cmake> -DFIXTURE=<folder> -P ExpectRefusal.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -DCRINDLE_LAYER_FILE=${FIXTURE}/layers.cmake
          -DCRINDLE_LAYER_ROOT=${FIXTURE} -P ${CHECK}
  RESULT_VARIABLE code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
set(all "${out}${err}")
if(code EQUAL 0)
  message(FATAL_ERROR "the layer check passed a tree with upward dependencies:\n${all}")
endif()
set(expected
    "platform \\(layer platform\\) links services of the higher layer game"
    "game links the sandboxes \\(platform_sandbox\\)"
    "engine/Core.h: includes services/Hub.h of services \\(layer game\\), which engine \\(layer engine\\) does not link"
    "services/Hub.h: includes platform/sandbox/SandboxService.h of platform_sandbox"
    "services/Hub.cpp: includes <unistd.h>")
foreach(finding IN LISTS expected)
  string(REGEX REPLACE "[ \n]+" " " flat "${all}")
  if(NOT flat MATCHES "${finding}")
    message(FATAL_ERROR "the layer check did not report \"${finding}\":\n${all}")
  endif()
endforeach()
# What is allowed is not reported.
foreach(allowed "platform/Service.h:" "platform/sandbox/SandboxService.h:" "game/Level.h:")
  string(FIND "${all}" "${allowed}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the layer check refused ${allowed} which includes only what it links:\n${all}")
  endif()
endforeach()
message(STATUS "the layer check refused the tree with every expected finding")
