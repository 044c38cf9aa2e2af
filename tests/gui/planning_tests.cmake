# The planning panels' tests: Qt Test, run without a display.
add_executable(planning_panels_test ${CMAKE_CURRENT_LIST_DIR}/planning_panels_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gui_fixture.h)
set_target_properties(planning_panels_test PROPERTIES AUTOMOC ON)
target_include_directories(planning_panels_test PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(planning_panels_test PRIVATE quorvel_gui_lib Qt6::Test)
target_compile_definitions(planning_panels_test PRIVATE QUORVEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_test(NAME gui_planning_panels_test COMMAND planning_panels_test)
set_tests_properties(gui_planning_panels_test PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
