# The second process of the registry tests, and mevreg, which the tests drive as a user would.
add_executable(registry_child ${CMAKE_CURRENT_LIST_DIR}/registry_child.cpp)
target_link_libraries(registry_child PRIVATE mev_platform mev_warnings)
add_dependencies(platform_os_tests registry_child mevreg)
