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
    kestrum_batch_by_folder(${target})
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
