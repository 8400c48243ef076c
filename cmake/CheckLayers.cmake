# The layer check: a dependency never points from a lower layer to a higher one.
#
# Each library is declared with its layer and its folders (crindle_layer in the top-level
# CMakeLists.txt). The check then refuses
#   - a link to a target of a higher layer,
#   - a link to the sandboxes from anything but the sandboxes themselves and the app layer (the
#     game's subsystems see the outside services through the platform interfaces only),
#   - an include of a header from a folder whose target the including file's target does not
#     link (directly or through the targets it links),
#   - a system interface header (unistd.h, sys/...) in the game's components.
# It runs at configure time over the declared targets, and as a test (`cmake -P` on this file
# with the table the configure step wrote), so an include added later is caught too.

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.25) # the project's policies, for the script mode below
endif()

set(CRINDLE_LAYER_NAMES engine platform game app)

# crindle_check_layer_table(<root> <table>): <table> is a list of
# "<target>|<layer>|<folder>,...|<linked target>,...|<flags>" entries; the only flag is
# "sandbox". Folders are relative to <root>; a file belongs to the target with the longest
# folder that holds it. Fails the configure (or the script) with every finding.
function(crindle_check_layer_table root table)
  set(targets "")
  set(folders "")
  foreach(entry IN LISTS table)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 t)
    list(GET fields 1 layer)
    list(GET fields 2 dirs)
    list(GET fields 3 links)
    list(GET fields 4 flags)
    list(FIND CRINDLE_LAYER_NAMES "${layer}" rank)
    if(rank LESS 0)
      message(FATAL_ERROR "layer check: ${t} has the unknown layer '${layer}'")
    endif()
    list(APPEND targets ${t})
    set(layer_${t} ${layer})
    set(rank_${t} ${rank})
    string(REPLACE "," ";" links "${links}")
    set(links_${t} ${links})
    set(sandbox_${t} FALSE)
    if(flags STREQUAL "sandbox")
      set(sandbox_${t} TRUE)
    endif()
    string(REPLACE "," ";" dirs "${dirs}")
    set(dirs_${t} ${dirs})
    foreach(d IN LISTS dirs)
      list(APPEND folders ${d})
      set(owner_${d} ${t})
    endforeach()
  endforeach()

  set(findings "")

  # Links: never upward, and the sandboxes only from the app layer.
  foreach(t IN LISTS targets)
    foreach(l IN LISTS links_${t})
      if(NOT DEFINED layer_${l})
        continue() # outside libraries (SQLite, Threads, ...)
      endif()
      if(rank_${l} GREATER rank_${t})
        list(APPEND findings
             "${t} (layer ${layer_${t}}) links ${l} of the higher layer ${layer_${l}}")
      endif()
      if(sandbox_${l} AND NOT sandbox_${t} AND NOT layer_${t} STREQUAL "app")
        list(APPEND findings
             "${t} links the sandboxes (${l}), which only the app wires: ${t} uses the platform interfaces")
      endif()
    endforeach()
  endforeach()

  # What each target may include from: itself and everything it links, transitively.
  foreach(t IN LISTS targets)
    set(reach ${t})
    set(todo ${links_${t}})
    while(todo)
      list(POP_FRONT todo l)
      if(NOT DEFINED layer_${l} OR l IN_LIST reach)
        continue()
      endif()
      list(APPEND reach ${l})
      list(APPEND todo ${links_${l}})
    endwhile()
    set(reach_${t} ${reach})
  endforeach()

  # The longest folder first, so platform/sandbox/x.h belongs to the sandboxes, not platform.
  set(by_length "")
  foreach(d IN LISTS folders)
    string(LENGTH "${d}" n)
    math(EXPR key "1000 - ${n}")
    string(LENGTH "${key}" klen)
    if(klen LESS 4)
      set(key "0${key}")
    endif()
    list(APPEND by_length "${key}|${d}")
  endforeach()
  list(SORT by_length)
  set(ordered "")
  foreach(item IN LISTS by_length)
    string(REGEX REPLACE "^[0-9]+\\|" "" d "${item}")
    list(APPEND ordered ${d})
  endforeach()

  # Includes: each file of each target, against the folders of the others.
  foreach(t IN LISTS targets)
    foreach(d IN LISTS dirs_${t})
      file(GLOB_RECURSE files RELATIVE "${root}" "${root}/${d}/*.h" "${root}/${d}/*.cpp")
      foreach(f IN LISTS files)
        # Only the files this target owns (not those of a deeper folder's target).
        set(file_owner "")
        foreach(o IN LISTS ordered)
          string(FIND "${f}" "${o}/" at)
          if(at EQUAL 0)
            set(file_owner ${owner_${o}})
            break()
          endif()
        endforeach()
        if(NOT file_owner STREQUAL t)
          continue()
        endif()
        file(STRINGS "${root}/${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        foreach(line IN LISTS lines)
          string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" inc
                               "${line}")
          if(layer_${t} STREQUAL "game" AND inc MATCHES
             "^(unistd|fcntl|pthread|dirent|dlfcn|signal|poll|termios)\\.h$|^(sys|netinet|arpa)/")
            list(APPEND findings
                 "${f}: includes <${inc}>, but the game's components reach the system through the engine and the platform interfaces")
          endif()
          set(inc_owner "")
          foreach(o IN LISTS ordered)
            string(FIND "${inc}" "${o}/" at)
            if(at EQUAL 0)
              set(inc_owner ${owner_${o}})
              break()
            endif()
          endforeach()
          if(inc_owner AND NOT inc_owner IN_LIST reach_${t})
            list(APPEND findings
                 "${f}: includes ${inc} of ${inc_owner} (layer ${layer_${inc_owner}}), which ${t} (layer ${layer_${t}}) does not link")
          endif()
        endforeach()
      endforeach()
    endforeach()
  endforeach()

  if(findings)
    list(JOIN findings "\n  " text)
    message(FATAL_ERROR "layer check: a dependency points the wrong way:\n  ${text}\n"
                        "A layer uses only the layers below it (engine, platform, game, app); "
                        "see cmake/CheckLayers.cmake.")
  endif()
endfunction()

# --- configure time -------------------------------------------------------------------------

# crindle_layer(<target> <layer> FOLDERS <folder>... [SANDBOX]): declares a library's layer.
function(crindle_layer target layer)
  cmake_parse_arguments(L "SANDBOX" "" "FOLDERS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY CRINDLE_LAYER_TARGETS ${target})
  set_property(GLOBAL PROPERTY CRINDLE_LAYER_${target} ${layer})
  set_property(GLOBAL PROPERTY CRINDLE_LAYER_FOLDERS_${target} ${L_FOLDERS})
  set_property(GLOBAL PROPERTY CRINDLE_LAYER_SANDBOX_${target} ${L_SANDBOX})
endfunction()

# Checks the declared targets with their links as CMake knows them, and writes the table for
# the test that checks again at test time (<build>/layers.cmake).
function(crindle_check_layers)
  get_property(targets GLOBAL PROPERTY CRINDLE_LAYER_TARGETS)
  set(table "")
  foreach(t IN LISTS targets)
    get_property(layer GLOBAL PROPERTY CRINDLE_LAYER_${t})
    get_property(dirs GLOBAL PROPERTY CRINDLE_LAYER_FOLDERS_${t})
    get_property(sandbox GLOBAL PROPERTY CRINDLE_LAYER_SANDBOX_${t})
    get_target_property(links ${t} LINK_LIBRARIES)
    if(NOT links)
      set(links "")
    endif()
    list(JOIN dirs "," dirs)
    list(JOIN links "," links)
    set(flags "")
    if(sandbox)
      set(flags sandbox)
    endif()
    list(APPEND table "${t}|${layer}|${dirs}|${links}|${flags}")
  endforeach()
  crindle_check_layer_table("${PROJECT_SOURCE_DIR}" "${table}")
  file(WRITE "${PROJECT_BINARY_DIR}/layers.cmake"
       "set(CRINDLE_LAYER_ROOT \"${PROJECT_SOURCE_DIR}\")\nset(CRINDLE_LAYER_TABLE \"${table}\")\n")
endfunction()

# --- script mode: cmake -DCRINDLE_LAYER_FILE=<table file> [-DCRINDLE_LAYER_ROOT=<root>] -P ---

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT CRINDLE_LAYER_FILE)
    message(FATAL_ERROR "usage: cmake -DCRINDLE_LAYER_FILE=<table file> -P CheckLayers.cmake")
  endif()
  set(_root "${CRINDLE_LAYER_ROOT}")
  include("${CRINDLE_LAYER_FILE}")
  if(_root)
    set(CRINDLE_LAYER_ROOT "${_root}")
  endif()
  crindle_check_layer_table("${CRINDLE_LAYER_ROOT}" "${CRINDLE_LAYER_TABLE}")
  message(STATUS "layer check: every link and include points down")
endif()
