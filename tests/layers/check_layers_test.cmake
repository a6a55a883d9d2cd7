# Runs the layer check on the fixture tree and wants exactly its faults: the
# wrong-way includes of a source and of a test, a stale exception and one
# without a reason; the excused include and the includes that run down the
# order (or name no folder of the order) pass.
#
#   cmake -DSOURCE=<source dir> -P check_layers_test.cmake

set(fixture "${SOURCE}/tests/layers/fixture")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -DROOT=${fixture} -DORDER=low,high -DEXCEPTIONS=${fixture}/exceptions.txt
          -P "${SOURCE}/tools/check_layers.cmake"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(out "${out}${err}")

set(failures "")
if(rc EQUAL 0)
  list(APPEND failures "the check passed a tree with wrong-way includes")
endif()
foreach(expected
    "low/wrong_way.h: includes \"high/top.h\": high/ comes after low/"
    "tests/low/wrong_way_test.cpp: includes \"high/top.h\": high/ comes after low/"
    "the exception \"low/fine.h high/gone.h\" is no longer needed"
    "an exception needs a file, an include and '-- reason': low/fine.h high/top.h"
    "check_layers: 4 problem(s)")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    list(APPEND failures "missing: ${expected}")
  endif()
endforeach()
foreach(unexpected "low/excused.h:" "high/top.h:" "low/fine.h:")
  string(FIND "${out}" "${unexpected}" at)
  if(NOT at EQUAL -1)
    list(APPEND failures "reported although allowed: ${unexpected}")
  endif()
endforeach()

if(failures)
  string(REPLACE ";" "\n  " shown "${failures}")
  message(FATAL_ERROR "layer check fixture:\n  ${shown}\nits output was:\n${out}")
endif()
