# Targets whose sources are the files of their folders: adding a file needs no CMake edit.

# kestrum_layer(<target> FOLDERS <folder>... [DEPENDS <target>...])
# A static library of every .cpp/.c file below the folders; an interface target while they hold none.
function(kestrum_layer target)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPENDS" ${ARGN})
  set(patterns)
  foreach(folder IN LISTS ARG_FOLDERS)
    list(APPEND patterns ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.c)
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  if(sources)
    add_library(${target} STATIC ${sources})
    kestrum_unity_by_folder(${target})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    # Layers are linked whole everywhere (see kestrum_link_all); one target cannot be linked both ways.
    foreach(dependency IN LISTS ARG_DEPENDS)
      target_link_libraries(${target} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dependency}>")
    endforeach()
    target_link_libraries(${target} PUBLIC Threads::Threads ${CMAKE_DL_LIBS})
    set_property(GLOBAL APPEND PROPERTY KESTRUM_LAYERS ${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# kestrum_unity_by_folder(<target>)
# Makes one unity batch of the target's sources in each folder. A source shares its batch only
# with the files beside it, so adding a file never moves others into another batch, and a clash of
# file-local names shows where it is made. A file that must compile alone is marked
# SKIP_UNITY_BUILD_INCLUSION where its target is made, with the reason.
function(kestrum_unity_by_folder target)
  if(NOT KESTRUM_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    get_filename_component(folder ${source} DIRECTORY)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
    string(MAKE_C_IDENTIFIER "${folder}" group)
    set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${group})
  endforeach()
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
