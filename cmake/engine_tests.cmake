# One test binary per engine folder: test_board, test_config, ...

# Helpers more than one test binary uses (the engine run as a child process, ...).
file(GLOB _support CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)
add_library(quarvel_test_support STATIC ${_support})
target_include_directories(quarvel_test_support PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(quarvel_test_support PUBLIC quarvel_engine GTest::gtest Threads::Threads)
target_compile_definitions(quarvel_test_support PRIVATE QUARVEL_EXE="$<TARGET_FILE:quarvel>")

foreach(folder config board eval search tablebase uci sts)
  file(GLOB _tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT _tests)
    continue()
  endif()
  add_executable(test_${folder} ${_tests})
  target_include_directories(test_${folder} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(test_${folder} PRIVATE quarvel_test_support quarvel_engine GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(test_${folder} PRIVATE
    QUARVEL_TEST_DATA="${QUARVEL_TEST_DATA}"
    QUARVEL_EXE="$<TARGET_FILE:quarvel>"
    QUARVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(folder STREQUAL "uci" OR folder STREQUAL "sts")
    add_dependencies(test_${folder} quarvel)
  endif()
  gtest_discover_tests(test_${folder} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${folder})
endforeach()
