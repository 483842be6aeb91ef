# Small helpers so that a library, a test program or a benchmark is two lines.

# enabled = folder has code and is selected by TARVENDO_ONLY (empty: everything).
function(tarvendo_folder_enabled folder out)
  set(result OFF)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${folder}/CMakeLists.txt)
    if(TARVENDO_ONLY STREQUAL "")
      set(result ON)
    else()
      foreach(sel IN LISTS TARVENDO_ONLY)
        string(FIND "${folder}/" "${sel}/" pos)
        if(pos EQUAL 0)
          set(result ON)
        endif()
      endforeach()
    endif()
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Target name of a source folder: platform/rtl -> tarvendo_platform_rtl.
function(tarvendo_target_name folder out)
  string(REPLACE "/" "_" name "${folder}")
  set(${out} tarvendo_${name} PARENT_SCOPE)
endfunction()

# Screens are Designer forms: a target with .ui files compiles them with uic.
# A library always runs uic (switching it on only when a folder gets its first
# form leaves an existing build folder's autogen step stale); a test program only
# when it has forms of its own, since tests include the generated headers of the
# library they drive.
function(tarvendo_designer_forms target sources)
  get_target_property(type ${target} TYPE)
  list(FILTER sources INCLUDE REGEX "\\.ui$")
  if(sources OR NOT type STREQUAL "EXECUTABLE")
    set_target_properties(${target} PROPERTIES AUTOUIC ON)
  endif()
endfunction()

# tarvendo_library(DEPS <targets...> [SOURCES extra...])
# One static library from every .cpp/.h in the current folder, named after it.
function(tarvendo_library)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;SOURCES" ${ARGN})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  tarvendo_target_name(${folder} target)
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
  add_library(${target} STATIC ${sources} ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
  tarvendo_designer_forms(${target} "${sources}")
  target_precompile_headers(${target} PRIVATE <QString> <QByteArray> <QList> <QDateTime> <QHash> <vector> <memory>)
  set(TARVENDO_LAST_TARGET ${target} PARENT_SCOPE)
endfunction()

# tarvendo_test(<name> DEPS <targets...> [GUI] [SOURCES ...])
# A GoogleTest program from every .cpp in the current folder (or SOURCES);
# each case becomes a ctest test so that ctest runs them in parallel.
function(tarvendo_test name)
  cmake_parse_arguments(ARG "GUI" "TIMEOUT" "DEPS;SOURCES;LABELS" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
         ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
  endif()
  add_executable(${name} ${sources})
  tarvendo_designer_forms(${name} "${sources}")
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE tarvendo_testmain_gui)
  else()
    target_link_libraries(${name} PRIVATE tarvendo_testmain)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set(props TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES # the values of parameterised cases carry addresses: names stay stable
    DISCOVERY_TIMEOUT 30
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ${props})
endfunction()

# tarvendo_fuzz_program(<name> SOURCE <fuzz .cpp> DEPS <targets...>)
# With clang, a fuzz target (run as a bounded test in the normal suite) also
# builds as a libFuzzer program; TARVENDO_LIBFUZZER makes it define the entry.
function(tarvendo_fuzz_program name)
  cmake_parse_arguments(ARG "" "SOURCE" "DEPS" ${ARGN})
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(${name} ${ARG_SOURCE})
    target_compile_definitions(${name} PRIVATE TARVENDO_LIBFUZZER)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

# tarvendo_bench(<name> DEPS <targets...> SOURCES ...)
function(tarvendo_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
endfunction()

# tests/<folder>/CMakeLists.txt joins the build when its source folder does.
function(tarvendo_add_test_folders)
  foreach(folder IN LISTS TARVENDO_FOLDERS)
    tarvendo_folder_enabled(${folder} enabled)
    if(enabled AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      add_subdirectory(${folder})
    endif()
  endforeach()
endfunction()
