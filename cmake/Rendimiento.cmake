# kv_rendimiento(NOMBRE fuente... LIBS lib...): one Google Benchmark program.
# Benchmarks are run by hand (or by farm-bench), never by the test suite.
find_package(benchmark REQUIRED)
function(kv_rendimiento nombre)
  cmake_parse_arguments(R "" "" "LIBS" ${ARGN})
  add_executable(${nombre} ${R_UNPARSED_ARGUMENTS})
  target_link_libraries(${nombre} PRIVATE ${R_LIBS} benchmark::benchmark benchmark::benchmark_main)
  kv_avisos(${nombre})
endfunction()
