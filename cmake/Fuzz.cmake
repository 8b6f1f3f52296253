# kv_fuzz(NOMBRE fuente... LIBS lib... [SEGUNDOS n]): one libFuzzer target,
# run by CTest (label "fuzz") for a bounded time on an empty corpus.
function(kv_fuzz nombre)
  cmake_parse_arguments(F "" "SEGUNDOS" "LIBS" ${ARGN})
  if(NOT F_SEGUNDOS)
    set(F_SEGUNDOS 30)
  endif()
  add_executable(${nombre} ${F_UNPARSED_ARGUMENTS})
  target_link_libraries(${nombre} PRIVATE ${F_LIBS})
  target_link_options(${nombre} PRIVATE -fsanitize=fuzzer)
  kv_avisos(${nombre})
  set(corpus "${CMAKE_CURRENT_BINARY_DIR}/corpus_${nombre}")
  add_test(NAME fuzz.${nombre}
           COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
                   sh -c "mkdir -p '${corpus}' && exec \"$0\" -max_total_time=${F_SEGUNDOS} -rss_limit_mb=2048 '${corpus}'"
                   $<TARGET_FILE:${nombre}>)
  set_tests_properties(fuzz.${nombre} PROPERTIES LABELS fuzz TIMEOUT 600)
endfunction()
