# One library per layer, its sources found by glob so that adding a file needs no CMake edit.
function(purr_layer_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  set(srcs)
  foreach(d ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${d}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    purr_unity_by_folder(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_DEPS})
  endif()
endfunction()

# Unity build: the sources of one folder of a target are compiled as one unit, which roughly halves
# a cold build (the standard library, JSON and test framework headers are read and their templates
# compiled once per folder instead of once per file). So names at file scope (anonymous namespaces,
# static functions and constants) must differ between the files of a folder; a clash is a compile
# error in every build, whatever the order the files are added in. Files that carry their own
# compile definitions (COMPILE_DEFINITIONS on the source) are compiled on their own, as before.
# Call it from the folder that creates the target. PURR_UNITY_BUILD=OFF compiles file by file.
option(PURR_UNITY_BUILD "Compile each source folder of a target as one unit" ON)
function(purr_unity_by_folder target)
  if(NOT PURR_UNITY_BUILD)
    return()
  endif()
  get_target_property(srcs ${target} SOURCES)
  set(groups)
  foreach(src ${srcs})
    get_filename_component(dir ${src} DIRECTORY)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
    string(MAKE_C_IDENTIFIER "${rel}" group)
    set_source_files_properties(${src} PROPERTIES UNITY_GROUP ${group})
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # g++ takes the folded-in sources for headers and warns that a test fixture in an anonymous
  # namespace gives its tests internal linkage, which is what a single file means anyway.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

# A test program: its sources compiled a folder at a time, at the optimisation PURR_TEST_CXX_FLAGS
# gives (the presets choose it). The code under test keeps the build's own flags: only the test
# sources themselves, mostly assertion macros the optimiser spends its time on, build lighter.
set(PURR_TEST_CXX_FLAGS "" CACHE STRING "Extra compile options of the test programs' own sources (e.g. -O1)")
function(purr_test_program target)
  purr_unity_by_folder(${target})
  separate_arguments(flags UNIX_COMMAND "${PURR_TEST_CXX_FLAGS}")
  target_compile_options(${target} PRIVATE ${flags})
endfunction()
