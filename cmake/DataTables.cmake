# The game's embedded design-data tables: each readable table (Samples/GameData/Tables) becomes C++
# sources in the build tree, made by the host tool kestrum-tablegen; generated files are never
# checked in.

file(GLOB tablegen_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/Tools/TableGen/*.cpp)
add_executable(kestrum-tablegen ${tablegen_sources})
target_include_directories(kestrum-tablegen PRIVATE ${PROJECT_SOURCE_DIR})

# kestrum_data_tables(<target> COLUMNS <Columns.tsv> TABLES <table.tsv>... [SHARED <Shared.tsv>])
# Adds the generated sources of the tables (and of the shared texts) to the target; the target finds
# their headers by file name ("DataTable01.gen.h"). The folder is private, so that other programs'
# compile lines (and their compiler-cache entries) stay as they were. A build that compiles only the
# sources some programs reach (ReachedSources.cmake) generates only the tables whose headers they
# include.
function(kestrum_data_tables target)
  cmake_parse_arguments(ARG "" "COLUMNS;SHARED" "TABLES" ${ARGN})
  set(folder ${CMAKE_BINARY_DIR}/GeneratedTables/${target})
  file(MAKE_DIRECTORY ${folder})
  foreach(table IN LISTS ARG_TABLES)
    get_filename_component(name ${table} NAME_WE)
    if(DEFINED KESTRUM_BUILT_SOURCES AND NOT "${name}.gen.h" IN_LIST KESTRUM_BUILT_SOURCES_GENERATED_HEADERS)
      continue()
    endif()
    add_custom_command(OUTPUT ${folder}/${name}.gen.h ${folder}/${name}.gen.cpp
                       COMMAND kestrum-tablegen table ${ARG_COLUMNS} ${table} ${folder}
                       DEPENDS kestrum-tablegen ${ARG_COLUMNS} ${table}
                       COMMENT "Generating ${name}" VERBATIM)
    target_sources(${target} PRIVATE ${folder}/${name}.gen.cpp ${folder}/${name}.gen.h)
    # The row-id enumeration lists every row in one declaration; clang's default nesting limit (256)
    # is below the largest table's row count.
    set_source_files_properties(${folder}/${name}.gen.cpp PROPERTIES
                                COMPILE_OPTIONS "$<$<CXX_COMPILER_ID:Clang>:-fbracket-depth=1024>")
  endforeach()
  if(ARG_SHARED)
    add_custom_command(OUTPUT ${folder}/DataTableSharedTexts.gen.cpp
                       COMMAND kestrum-tablegen shared ${ARG_SHARED} ${folder}
                       DEPENDS kestrum-tablegen ${ARG_SHARED}
                       COMMENT "Generating the shared table texts" VERBATIM)
    target_sources(${target} PRIVATE ${folder}/DataTableSharedTexts.gen.cpp)
  endif()
  target_include_directories(${target} PRIVATE ${folder})
endfunction()

# Where the game's own generated table headers are, for the code outside kestrum_game that reads them.
set(KESTRUM_GAME_TABLES_INCLUDE ${CMAKE_BINARY_DIR}/GeneratedTables/kestrum_game)
set(KESTRUM_TABLES_DIR ${PROJECT_SOURCE_DIR}/Samples/GameData/Tables)
file(GLOB game_tables CONFIGURE_DEPENDS ${KESTRUM_TABLES_DIR}/DataTable*.tsv)
kestrum_data_tables(kestrum_game COLUMNS ${KESTRUM_TABLES_DIR}/Columns.tsv SHARED ${KESTRUM_TABLES_DIR}/Shared.tsv
                    TABLES ${game_tables})
