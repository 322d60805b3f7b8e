# Targets whose sources are the files of their folders: adding a file needs no CMake edit.

# The standard headers that most units include: they are half of what a unit's compiler run
# parses, so each layer parses them once, into a precompiled header. Only standard headers: a unit
# still has to include the engine headers it uses (and so still compiles alone).
set(KESTRUM_STANDARD_HEADERS <algorithm> <array> <atomic> <cstdint> <cstring> <functional> <limits> <map>
                             <memory> <mutex> <optional> <ostream> <set> <sstream> <stdexcept> <string>
                             <string_view> <tuple> <unordered_map> <utility> <vector>)

# kestrum_precompile_standard_headers(<target>)
function(kestrum_precompile_standard_headers target)
  foreach(header IN LISTS KESTRUM_STANDARD_HEADERS)
    target_precompile_headers(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
  endforeach()
  # clang stamps the header with its build time unless told not to, which would keep it out of ccache.
  target_compile_options(${target} PRIVATE "$<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>")
endfunction()

# kestrum_layer(<target> FOLDERS <folder>... [DEPENDS <target>...] [WITH_GENERATED_SOURCES])
# A static library of every .cpp/.c file below the folders (that this build compiles, see
# ReachedSources.cmake); an interface target while they hold none, unless the caller adds sources
# the build generates (WITH_GENERATED_SOURCES).
function(kestrum_layer target)
  cmake_parse_arguments(ARG "WITH_GENERATED_SOURCES" "" "FOLDERS;DEPENDS" ${ARGN})
  set(patterns)
  foreach(folder IN LISTS ARG_FOLDERS)
    list(APPEND patterns ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.c)
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  kestrum_keep_built_sources(sources)
  if(sources OR ARG_WITH_GENERATED_SOURCES)
    add_library(${target} STATIC ${sources})
    kestrum_batch_by_folder(${target})
    kestrum_strict_float_sources(${target})
    kestrum_precompile_standard_headers(${target})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    # Layers are linked whole everywhere (see kestrum_link_all); one target cannot be linked both ways.
    foreach(dependency IN LISTS ARG_DEPENDS)
      get_target_property(dependency_type ${dependency} TYPE)
      if(dependency_type STREQUAL "INTERFACE_LIBRARY")
        target_link_libraries(${target} PUBLIC ${dependency})
      else()
        target_link_libraries(${target} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dependency}>")
      endif()
    endforeach()
    target_link_libraries(${target} PUBLIC Threads::Threads ${CMAKE_DL_LIBS})
    set_property(GLOBAL APPEND PROPERTY KESTRUM_LAYERS ${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    # Its dependencies are linked whole, as a static layer's are, so that a layer above that names
    # them too links them one way only.
    foreach(dependency IN LISTS ARG_DEPENDS)
      target_link_libraries(${target} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dependency}>")
    endforeach()
  endif()
endfunction()

# Everything a program or a test needs: every layer, linked whole so that global operator
# replacements and registration tables are never dropped by the archive linker.
function(kestrum_link_all target)
  add_library(${target} INTERFACE)
  target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
  get_property(layers GLOBAL PROPERTY KESTRUM_LAYERS)
  foreach(layer IN LISTS layers)
    target_link_libraries(${target} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
  endforeach()
  target_link_libraries(${target} INTERFACE Threads::Threads ${CMAKE_DL_LIBS})
endfunction()

find_package(Threads REQUIRED)

# kestrum_fuzz_coverage(<target>...)
# Instruments the targets' code for the fuzzers' coverage in a libFuzzer build: the code the fuzz
# targets run. A target that compiles nothing in this build is left alone.
function(kestrum_fuzz_coverage)
  foreach(target IN LISTS ARGN)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      target_compile_options(${target} PRIVATE ${KESTRUM_FUZZ_COVERAGE_OPTIONS})
    endif()
  endforeach()
endfunction()
