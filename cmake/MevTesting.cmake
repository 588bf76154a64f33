# GoogleTest: the machine's package natively, built from Debian's source package when
# cross-compiling for Windows.
if(MEV_BUILD_TESTS)
  if(CMAKE_CROSSCOMPILING)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
    set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    foreach(lib gtest gtest_main gmock gmock_main)
      if(NOT TARGET GTest::${lib})
        add_library(GTest::${lib} ALIAS ${lib})
      endif()
    endforeach()
  else()
    find_package(GTest REQUIRED)
  endif()
endif()

# Test sources spend about half their compile time parsing the same headers: the test programs
# share precompiled ones (tests/pch), which a build without them (OFF) must not need.
option(MEV_PRECOMPILED_HEADERS "Test programs share precompiled headers" ON)

# mev_add_test(NAME SOURCES... LIBS libs... [PCH target]): one test program, one ctest entry,
# compiled with the precompiled headers of the PCH target (mev_test_pch unless given). Under a
# cross build ctest runs it through CMAKE_CROSSCOMPILING_EMULATOR (wine).
function(mev_add_test name)
  cmake_parse_arguments(T "" "PCH" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main mev_warnings)
  if(NOT T_PCH)
    set(T_PCH mev_test_pch)
  endif()
  mev_use_test_pch(${name} ${T_PCH})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  # Under Windows the registry is the system's, one for every test program: programs that
  # register classes and add-ins would see each other's keys, so they take turns.
  if(WIN32)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK mev_registry)
  endif()
endfunction()

# mev_add_test_pch(NAME HEADER LIBS...): a target that precompiles HEADER for the test programs
# that name it; LIBS give the include folders and definitions those programs compile with.
function(mev_add_test_pch name header)
  add_executable(${name} ${PROJECT_SOURCE_DIR}/tests/pch/anchor.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gmock mev_warnings)
  if(MEV_PRECOMPILED_HEADERS)
    target_precompile_headers(${name} PRIVATE ${header})
  endif()
endfunction()

# Compiles TARGET with the precompiled headers of PCH_TARGET.
function(mev_use_test_pch target pch_target)
  if(MEV_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM ${pch_target})
  endif()
endfunction()
