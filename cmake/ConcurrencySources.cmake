# The ThreadSanitizer build runs the concurrency tests only (the files named *ConcurrencyTests.cpp)
# and compiles only the engine and test-support sources they reach (see ReachedSources.cmake).
set(KESTRUM_CONCURRENCY_TEST_PATTERN "ConcurrencyTests\\.cpp$")
# Test fixtures outside Tests/Support that concurrency tests use: compiled into their programs too.
set(KESTRUM_CONCURRENCY_TEST_FIXTURES
    "Tests/Runtime/Animation/Bindings/BoundClipFixture\\.cpp$|Tests/Runtime/GI/Enlighten/(GIFrameTestScene|GISceneTestSupport)\\.cpp$")

# What those tests need that no include line leads to, each a folder (its sources) or a file. A
# reached object that needs one more fails the link, naming the symbol: its folder goes here.
set(KESTRUM_CONCURRENCY_SOURCES_FOUND_OTHERWISE
    # The serialized classes' transfer functions are instantiated for every transfer kind here.
    Runtime/Serialization/Transfer
    # The audio kit's classes are declared in headers named after the kit, not after its files.
    Platform/FMOD
    # The generated design-data tables read their cells through these and name the game's assembly.
    Game/Model/GameData/Tables
    Game/Base/GameAssembly.cpp
    # The scripted GL of the device tests is declared in the headers of the GL test contexts.
    Tests/Support/ScriptedGL.cpp
    # The animator batch's clips; the fixture lives with the binding tests, outside the support library.
    Tests/Runtime/Animation/Bindings/BoundClipFixture.cpp)

file(GLOB_RECURSE concurrency_tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/Tests/*.cpp)
list(FILTER concurrency_tests INCLUDE REGEX "${KESTRUM_CONCURRENCY_TEST_PATTERN}")
set(seeds ${concurrency_tests} ${PROJECT_SOURCE_DIR}/Tests/TestMain.cpp)
foreach(entry IN LISTS KESTRUM_CONCURRENCY_SOURCES_FOUND_OTHERWISE)
  set(path ${PROJECT_SOURCE_DIR}/${entry})
  if(IS_DIRECTORY ${path})
    file(GLOB folder_sources CONFIGURE_DEPENDS ${path}/*.cpp ${path}/*.c)
    list(APPEND seeds ${folder_sources})
  elseif(EXISTS ${path})
    list(APPEND seeds ${path})
  else()
    message(FATAL_ERROR "cmake/ConcurrencySources.cmake names ${entry}, which does not exist")
  endif()
endforeach()
kestrum_reached_sources(KESTRUM_BUILT_SOURCES ${seeds})
