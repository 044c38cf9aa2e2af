# The batch test window and the comparison report: Qt Test, run without a display.
# They compare the window's files with those of `quorvel batch`, so they know where it is.
add_executable(batch_windows_test ${CMAKE_CURRENT_LIST_DIR}/batch_windows_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gui_fixture.h)
set_target_properties(batch_windows_test PROPERTIES AUTOMOC ON)
target_include_directories(batch_windows_test PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(batch_windows_test PRIVATE quorvel_gui_lib Qt6::Test)
target_compile_definitions(batch_windows_test PRIVATE QUORVEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  QUORVEL_CLI="$<TARGET_FILE:quorvel>")
add_dependencies(batch_windows_test quorvel)
add_test(NAME gui_batch_windows_test COMMAND batch_windows_test)
set_tests_properties(gui_batch_windows_test PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 240)
