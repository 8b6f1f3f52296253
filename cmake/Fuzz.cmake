# kv_fuzz(NOMBRE fuente... LIBS lib... [SEGUNDOS n] [MALLOC_AJENO]): one
# libFuzzer target, run by CTest (label "fuzz") for a bounded time on an
# empty corpus.
#
# MALLOC_AJENO: the target runs a system library that sizes its own buffers
# from the input (libarchive takes a 7z header's sizes at their word). In the
# shipped program a malloc it cannot have returns nothing and the library
# reports the archive as bad; here the same, instead of a crash report for
# the size asked. C++ allocations of our own that fail are still reported,
# and memory really used past the RSS limit still stops the run.
function(kv_fuzz nombre)
  cmake_parse_arguments(F "MALLOC_AJENO" "SEGUNDOS" "LIBS" ${ARGN})
  if(NOT F_SEGUNDOS)
    set(F_SEGUNDOS 30)
  endif()
  set(asan detect_leaks=1)
  set(limite_malloc "")
  if(F_MALLOC_AJENO)
    set(asan "${asan}:allocator_may_return_null=1")
    set(limite_malloc "-malloc_limit_mb=1048576")
  endif()
  add_executable(${nombre} ${F_UNPARSED_ARGUMENTS})
  target_link_libraries(${nombre} PRIVATE ${F_LIBS})
  target_link_options(${nombre} PRIVATE -fsanitize=fuzzer)
  kv_avisos(${nombre})
  set(corpus "${CMAKE_CURRENT_BINARY_DIR}/corpus_${nombre}")
  add_test(NAME fuzz.${nombre}
           COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=${asan}
                   sh -c "mkdir -p '${corpus}' && exec \"$0\" -max_total_time=${F_SEGUNDOS} -rss_limit_mb=2048 ${limite_malloc} '${corpus}'"
                   $<TARGET_FILE:${nombre}>)
  set_tests_properties(fuzz.${nombre} PROPERTIES LABELS fuzz TIMEOUT 600)
endfunction()
