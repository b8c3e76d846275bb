# Copies a built program folder (the program, its two control libraries, the registry
# of controls and the default payouts) to a new folder and starts the copy there with
# QV_START_CHECK, which ends the program once its main window and every control are
# up and fails when a message box came:
#   1. the registry as the build wrote it: the copy must start without a box;
#   2. a registry that still names the libraries by absolute paths of a folder that is
#      gone: the libraries beside the program are used, no box;
#   3. a library missing: the program says, in French, how to register it again.
# Arguments: -DBIN_DIR=<built program folder> -DWORK_DIR=<scratch folder>
set(moved "${WORK_DIR}/moved program")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${moved}")
foreach(name quorvante Dresmulet.so Plavorin.so controls.reg defrapp.rap)
  file(COPY "${BIN_DIR}/${name}" DESTINATION "${moved}")
endforeach()

function(start_copy expected_status out_var)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen QV_START_CHECK=1
                          ASAN_OPTIONS=detect_leaks=0 "${moved}/quorvante"
                  RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET TIMEOUT 120)
  if(NOT status STREQUAL "${expected_status}")
    message(FATAL_ERROR "${ARGN}: status ${status}, expected ${expected_status}\n${errors}")
  endif()
  set(${out_var} "${errors}" PARENT_SCOPE)
endfunction()

file(READ "${moved}/controls.reg" registry)
if(registry MATCHES "\t/[^\t]*\\.so\t")
  message(FATAL_ERROR "the registry holds absolute library paths:\n${registry}")
endif()
start_copy(0 errors "the copied folder")

string(REGEX REPLACE "\t([A-Za-z]+\\.so)\t" "\t/nonexistent-build-folder/bin/\\1\t" old_registry "${registry}")
file(WRITE "${moved}/controls.reg" "${old_registry}")
start_copy(0 errors "a registry of absolute paths whose folder is gone")

file(WRITE "${moved}/controls.reg" "${registry}")
file(REMOVE "${moved}/Dresmulet.so")
start_copy(1 errors "the number grid library missing")
foreach(expected "Erreur système N° 429" "Dresmulet.Grid" "introuvable" "/qvregsvr\" \"${moved}/Dresmulet.so\"")
  string(FIND "${errors}" "${expected}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the message misses \"${expected}\":\n${errors}")
  endif()
endforeach()
if(errors MATCHES "cannot open|No such file")
  message(FATAL_ERROR "the message is not wholly in French:\n${errors}")
endif()
