find_package(Qt6 REQUIRED COMPONENTS Test Widgets)

# curvestd_add_qt_test(<name> [AT_SCALES] SOURCES ... DEPS ...): a GoogleTest executable of
# widget tests, run on Qt's offscreen platform with one 1600x1000 screen; AT_SCALES runs
# every test once per scale factor (QT_SCALE_FACTOR 1, 1.5, 2), each run named by its scale.
set(CURVESTD_OFFSCREEN_PLATFORM "offscreen:configfile=${CMAKE_CURRENT_LIST_DIR}/screen-1600x1000.json")
function(curvestd_add_qt_test name)
  cmake_parse_arguments(ARG "AT_SCALES" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/host/qt/QtTestSupport.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} Qt6::Test GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    CURVESTD_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    CURVESTD_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(NOT ARG_AT_SCALES)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${CURVESTD_OFFSCREEN_PLATFORM}")
    return()
  endif()
  foreach(scale 1 1.5 2)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_SUFFIX ".scale${scale}"
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${CURVESTD_OFFSCREEN_PLATFORM}"
                                    ENVIRONMENT_MODIFICATION "QT_SCALE_FACTOR=set:${scale}")
  endforeach()
endfunction()

