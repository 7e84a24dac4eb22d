find_package(Qt6 REQUIRED COMPONENTS Test Widgets)

# curvestd_add_qt_test(<name> SOURCES ... DEPS ...): a GoogleTest executable of widget
# tests, run on Qt's offscreen platform with one 1600x1000 screen.
set(CURVESTD_OFFSCREEN_PLATFORM "offscreen:configfile=${CMAKE_CURRENT_LIST_DIR}/screen-1600x1000.json")
function(curvestd_add_qt_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/host/qt/QtTestSupport.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} Qt6::Test GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    CURVESTD_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    CURVESTD_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${CURVESTD_OFFSCREEN_PLATFORM}")
endfunction()
