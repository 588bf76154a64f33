# The SDK: cmake --install puts the headers, the libraries an add-in links, the tools and the
# CMake package (mevAddInConfig.cmake with mev_add_addin) under the prefix; cpack makes an
# archive of the same.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(MEV_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/mevAddIn)
set(MEV_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/mevAddIn)

foreach(dir platform hostmodel hostwrappers framework)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir}/ DESTINATION ${MEV_INSTALL_INCLUDEDIR}/${dir}
          FILES_MATCHING PATTERN "*.h")
endforeach()

set(mev_sdk_libraries mev_platform mev_vcl mev_comserver mev_hostmodel mev_hostwrappers
    mev_framework)
foreach(lib ${mev_sdk_libraries})
  string(REGEX REPLACE "^mev_" "" exported ${lib})
  set_target_properties(${lib} PROPERTIES EXPORT_NAME ${exported})
endforeach()
set(mev_sdk_tools mevform mevhost mevreg mevregsvr)
# The tools find the shared platform library of the SDK beside them.
if(NOT WIN32)
  set_target_properties(${mev_sdk_tools} PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
endif()
install(TARGETS ${mev_sdk_libraries} mev_warnings ${mev_sdk_tools}
  EXPORT mevAddInTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT mevAddInTargets NAMESPACE mevAddIn:: DESTINATION ${MEV_INSTALL_CMAKEDIR})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/mevAddInConfig.cmake.in
  ${PROJECT_BINARY_DIR}/mevAddInConfig.cmake INSTALL_DESTINATION ${MEV_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/mevAddInConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/mevAddInConfig.cmake
  ${PROJECT_BINARY_DIR}/mevAddInConfigVersion.cmake
  ${PROJECT_SOURCE_DIR}/cmake/MevAddIn.cmake
  ${PROJECT_SOURCE_DIR}/cmake/MevForms.cmake
  ${PROJECT_SOURCE_DIR}/cmake/addin_exports.map
  ${PROJECT_SOURCE_DIR}/cmake/addin_exports.def
  ${PROJECT_SOURCE_DIR}/cmake/addin_version.rc.in
  ${PROJECT_SOURCE_DIR}/cmake/toolchain-mingw-common.cmake
  ${PROJECT_SOURCE_DIR}/cmake/toolchain-mingw-x86_64.cmake
  ${PROJECT_SOURCE_DIR}/cmake/toolchain-mingw-i686.cmake
  DESTINATION ${MEV_INSTALL_CMAKEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/mevAddIn/examples)
install(FILES ${PROJECT_SOURCE_DIR}/docs/guide.md ${PROJECT_SOURCE_DIR}/docs/forms.md
              ${PROJECT_SOURCE_DIR}/docs/scenarios.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR} OPTIONAL)

# cpack: mevAddIn-SDK-<version>-<system>-<processor>, a zip for Windows, a tar.gz elsewhere.
set(CPACK_PACKAGE_NAME mevAddIn-SDK)
set(CPACK_PACKAGE_VENDOR mevAddIn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mevAddIn for C++: the SDK for Office COM add-ins")
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ)
endif()
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
