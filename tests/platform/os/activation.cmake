# The in-process test server that the activation tests register with mevregsvr (and, under
# Wine, with the system's regsvr32) and create by its ProgID.
if(WIN32)
  add_library(mev_test_server SHARED testserver/test_server.cpp testserver/test_server.def)
  set_target_properties(mev_test_server PROPERTIES PREFIX "")
  # The .def file names the entry points undecorated, as regsvr32 looks them up.
  target_link_options(mev_test_server PRIVATE
    $<$<NOT:$<CXX_COMPILER_ID:MSVC>>:-Wl,--enable-stdcall-fixup>)
else()
  add_library(mev_test_server MODULE testserver/test_server.cpp)
  set_target_properties(mev_test_server PROPERTIES CXX_VISIBILITY_PRESET hidden)
endif()
target_link_libraries(mev_test_server PRIVATE mev_platform mev_warnings)
add_dependencies(platform_os_tests mev_test_server mevregsvr)
