# Test helpers shared by the test folders.
find_package(GTest REQUIRED)
include(GoogleTest)

# kv_prueba(NOMBRE fuente... LIBS lib...): one GoogleTest executable whose
# cases are registered with CTest one by one.
function(kv_prueba nombre)
  cmake_parse_arguments(P "" "" "LIBS" ${ARGN})
  add_executable(${nombre} ${P_UNPARSED_ARGUMENTS})
  target_link_libraries(${nombre} PRIVATE ${P_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${nombre} PRIVATE ${PROJECT_SOURCE_DIR}/pruebas/comun)
  kv_avisos(${nombre})
  gtest_discover_tests(${nombre} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()
