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

# mev_add_test(NAME SOURCES... LIBS libs...): one test program, one ctest entry. Under a
# cross build ctest runs it through CMAKE_CROSSCOMPILING_EMULATOR (wine).
function(mev_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main mev_warnings)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  # Under Windows the registry is the system's, one for every test program: programs that
  # register classes and add-ins would see each other's keys, so they take turns.
  if(WIN32)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK mev_registry)
  endif()
endfunction()
