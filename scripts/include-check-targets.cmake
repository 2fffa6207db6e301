# Loaded by scripts/check-includes.py through CMAKE_PROJECT_INCLUDE in a
# scratch configure: once every folder is read, writes each target's folder,
# type, sources and link libraries, one JSON object a line, for the check of
# the include graph against the link graph.
function(lum_dump_targets_in dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY" OR type STREQUAL "GLOBAL_TARGET")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(var IN ITEMS sources links interface)
      if(NOT ${var})
        set(${var} "")
      endif()
      # Lists become JSON arrays of strings.
      string(REPLACE "\\" "\\\\" ${var} "${${var}}")
      string(REPLACE "\"" "\\\"" ${var} "${${var}}")
      string(REPLACE ";" "\",\"" ${var} "${${var}}")
    endforeach()
    file(APPEND ${out} "{\"name\":\"${target}\",\"type\":\"${type}\",\"dir\":\"${dir}\","
      "\"sources\":[\"${sources}\"],\"links\":[\"${links}\"],\"interface\":[\"${interface}\"]}\n")
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    lum_dump_targets_in(${subdir} ${out})
  endforeach()
endfunction()

function(lum_dump_targets)
  set(out ${CMAKE_BINARY_DIR}/lum-targets.jsonl)
  file(WRITE ${out} "")
  lum_dump_targets_in(${CMAKE_SOURCE_DIR} ${out})
endfunction()

if(CMAKE_SOURCE_DIR STREQUAL CMAKE_CURRENT_SOURCE_DIR)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL lum_dump_targets)
endif()
