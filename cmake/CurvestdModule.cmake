# Helpers shared by the folders' CMakeLists.

# curvestd_add_module(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# One static, position-independent library per module folder; all of them are
# linked whole into the shared libcurvestd.
function(curvestd_add_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/curvestd>)
  target_compile_features(${name} PUBLIC cxx_std_20)
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  if(ARG_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY CURVESTD_MODULES ${name})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY CURVESTD_HEADER_DIRS ${rel})
endfunction()

# The shared library made of every module folder.
function(curvestd_add_shared_library)
  get_property(modules GLOBAL PROPERTY CURVESTD_MODULES)
  add_library(curvestd SHARED ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  add_library(curvestd::curvestd ALIAS curvestd)
  set_target_properties(curvestd PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  # Every module archive whole, once; linking them normally afterwards only brings in
  # their external dependencies, since every symbol is already defined.
  set(whole)
  foreach(module IN LISTS modules)
    list(APPEND whole "$<TARGET_FILE:${module}>")
  endforeach()
  target_link_options(curvestd PRIVATE -Wl,--whole-archive ${whole} -Wl,--no-whole-archive)
  add_dependencies(curvestd ${modules})
  target_link_libraries(curvestd PRIVATE ${modules})
  target_include_directories(curvestd INTERFACE
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/curvestd>)
  target_compile_features(curvestd INTERFACE cxx_std_20)
endfunction()

# curvestd_add_test(<name> SOURCES ... DEPS ...): one GoogleTest executable, registered with CTest.
function(curvestd_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    CURVESTD_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    CURVESTD_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

function(curvestd_install_package)
  include(CMakePackageConfigHelpers)
  install(TARGETS curvestd EXPORT curvestdTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/curvestd)
  get_property(dirs GLOBAL PROPERTY CURVESTD_HEADER_DIRS)
  foreach(dir IN LISTS dirs)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/curvestd/${dir}
      FILES_MATCHING PATTERN "*.h"
      PATTERN "facade" EXCLUDE PATTERN "wells" EXCLUDE PATTERN "ui" EXCLUDE PATTERN "draw" EXCLUDE
      PATTERN "tin" EXCLUDE PATTERN "qt" EXCLUDE)
  endforeach()
  install(EXPORT curvestdTargets NAMESPACE curvestd:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/curvestd)
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/curvestdConfig.cmake.in
    ${CMAKE_BINARY_DIR}/curvestdConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/curvestd)
  write_basic_package_version_file(${CMAKE_BINARY_DIR}/curvestdConfigVersion.cmake COMPATIBILITY SameMajorVersion)
  install(FILES ${CMAKE_BINARY_DIR}/curvestdConfig.cmake ${CMAKE_BINARY_DIR}/curvestdConfigVersion.cmake
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/curvestd)
endfunction()
