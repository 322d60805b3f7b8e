# The sources a set of programs reaches, found from the files themselves: every project header a
# reached file includes is reached, and so is the source beside it with the same name
# (Thread.h -> Thread.cpp); an engine source brings its whole folder, as a subsystem's files define
# what its headers declare between them (a class's template instantiations, a type's methods split
# by concern). A build that compiles only some programs (the ThreadSanitizer build runs the
# concurrency tests only) compiles only these, so its cost grows with the code those programs use,
# not with all code. Its layers are still linked whole: a reached object that calls into a folder
# the scan missed fails the link with the missing symbol's name, and the folder goes into the
# folders found otherwise (cmake/ConcurrencySources.cmake), never a test out.

# Resolves an include line's path as the compiler does for the project's own headers: beside the
# including file first, then from the project root; empty for a header outside the tree.
function(kestrum_resolve_include out including_file name)
  get_filename_component(folder ${including_file} DIRECTORY)
  foreach(candidate ${folder}/${name} ${PROJECT_SOURCE_DIR}/${name})
    if(EXISTS ${candidate} AND NOT IS_DIRECTORY ${candidate})
      get_filename_component(candidate ${candidate} ABSOLUTE)
      set(${out} ${candidate} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# kestrum_reached_sources(<out-var> [WITHIN <folder>] <seed file>...)
# The .cpp and .c files (absolute paths) reached from the seeds, the seeds' own sources included.
# Test sources (below Tests/) bring only themselves: each fixture builder is a file of its own. So
# do the native plugins (below Assets/Plugins/): each is a header and source of its own, and a
# plugin folder holds unrelated ones (one platform's), which would bring the whole game along.
# WITHIN: only the files below that folder of the project are followed (the test fixtures that
# test files reach, say, without the engine they all reach).
# <out-var>_GENERATED_HEADERS: the file names of the headers the build generates (*.gen.h) that
# reached files include; a generated source is reached when its header is.
function(kestrum_reached_sources out)
  cmake_parse_arguments(ARG "" "WITHIN" "" ${ARGN})
  set(within "${PROJECT_SOURCE_DIR}/")
  if(ARG_WITHIN)
    set(within "${PROJECT_SOURCE_DIR}/${ARG_WITHIN}/")
  endif()
  set(queue)
  foreach(seed IN LISTS ARG_UNPARSED_ARGUMENTS)
    get_filename_component(seed ${seed} ABSOLUTE)
    list(APPEND queue ${seed})
  endforeach()
  set(reached)
  set(visited)
  set(generated_headers)
  while(queue)
    list(POP_FRONT queue file)
    if(DEFINED "kestrum_visited_${file}")
      continue()
    endif()
    set("kestrum_visited_${file}" TRUE)
    list(APPEND visited ${file})
    if(file MATCHES "\\.(cpp|c)$")
      list(APPEND reached ${file})
      get_filename_component(folder ${file} DIRECTORY)
      if(NOT folder MATCHES "^${PROJECT_SOURCE_DIR}/(Tests|Assets/Plugins)(/|$)" AND NOT DEFINED "kestrum_visited_${folder}")
        set("kestrum_visited_${folder}" TRUE)
        file(GLOB folder_sources ${folder}/*.cpp ${folder}/*.c)
        foreach(source IN LISTS folder_sources)
          if(NOT DEFINED "kestrum_visited_${source}")
            list(APPEND queue ${source})
          endif()
        endforeach()
      endif()
    endif()
    file(STRINGS ${file} include_lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS include_lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" name "${line}")
      kestrum_resolve_include(header ${file} ${name})
      if(NOT header AND name MATCHES "\\.gen\\.h$")
        list(APPEND generated_headers ${name})
      endif()
      if(NOT header OR DEFINED "kestrum_visited_${header}")
        continue()
      endif()
      string(FIND "${header}" "${within}" place)
      if(NOT place EQUAL 0)
        continue()
      endif()
      list(APPEND queue ${header})
      string(REGEX REPLACE "\\.(h|hpp|inl)$" "" stem ${header})
      foreach(source ${stem}.cpp ${stem}.c)
        if(NOT source STREQUAL header AND NOT DEFINED "kestrum_visited_${source}" AND EXISTS ${source})
          list(APPEND queue ${source})
        endif()
      endforeach()
    endforeach()
  endwhile()
  # An include added to a reached file may reach more: the scan runs again when one changes.
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${visited})
  set(${out} ${reached} PARENT_SCOPE)
  list(REMOVE_DUPLICATES generated_headers)
  set(${out}_GENERATED_HEADERS ${generated_headers} PARENT_SCOPE)
endfunction()

# kestrum_keep_built_sources(<list-var> [<set-var>])
# Leaves in the list only the sources this build compiles: those in the set (KESTRUM_BUILT_SOURCES
# unless another is named), all of them while the set is not defined.
function(kestrum_keep_built_sources list_var)
  set(set_var KESTRUM_BUILT_SOURCES)
  if(ARGC GREATER 1)
    set(set_var ${ARGV1})
  endif()
  if(NOT DEFINED ${set_var})
    return()
  endif()
  set(kept)
  foreach(source IN LISTS ${list_var})
    if(source IN_LIST ${set_var})
      list(APPEND kept ${source})
    endif()
  endforeach()
  set(${list_var} ${kept} PARENT_SCOPE)
endfunction()
