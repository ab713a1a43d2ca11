# Compiles each case of this folder on its own with a Windows toolchain: the
# callback of the right type must compile, and each of the wrong types must
# fail with the compiler's reason for it.
#   cmake -DTOOLCHAIN=<cmake/mingw-w64-i686.cmake> -DWORK_DIR=<scratch folder>
#         -P check_wrong_callbacks.cmake
cmake_minimum_required(VERSION 3.25)

# Each wrong case and what the compiler says of it.
set(wrong_cases
  "lambda_as_window_enumerator|invalid user-defined conversion from .* to 'WNDENUMPROC'"
  "function_without_callback|invalid conversion from .* to 'WNDENUMPROC'"
  "cast_to_other_parameters|cast between incompatible function types .*-Werror=cast-function-type")

file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR} -B ${WORK_DIR}
                        --toolchain ${TOOLCHAIN}
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the cases could not be set up:\n${output}")
endif()

function(compile case)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR} --target ${case}
                  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE failed)
  # The compiler quotes types with typographic quotes in a UTF-8 locale.
  string(REGEX REPLACE "‘|’" "'" output "${output}")
  set(failed ${failed} PARENT_SCOPE)
  set(output "${output}" PARENT_SCOPE)
endfunction()

compile(right_way)
if(failed)
  message(FATAL_ERROR "the right callback does not compile, so the others prove nothing:\n${output}")
endif()

set(compiled "")
foreach(entry IN LISTS wrong_cases)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 case)
  list(GET entry 1 reason)
  compile(${case})
  if(NOT failed)
    list(APPEND compiled "${case} compiles")
  elseif(NOT output MATCHES "${reason}")
    list(APPEND compiled "${case} fails, but not because of its callback:\n${output}")
  endif()
endforeach()
if(compiled)
  list(JOIN compiled "\n" report)
  message(FATAL_ERROR "wrong callbacks that the compiler lets through:\n${report}")
endif()
message(STATUS "every wrong callback fails to compile")
