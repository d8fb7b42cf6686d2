# Runs one fuzz target for SECONDES seconds over a fresh copy of CORPUS;
# fails on any finding (the crashing input is left in TRAVAIL).
file(REMOVE_RECURSE ${TRAVAIL})
file(MAKE_DIRECTORY ${TRAVAIL}/corpus)
file(GLOB graines ${CORPUS}/*)
file(COPY ${graines} DESTINATION ${TRAVAIL}/corpus)
set(ENV{ASAN_OPTIONS} "detect_leaks=1:abort_on_error=0:quarantine_size_mb=16:malloc_context_size=10")
set(ENV{UBSAN_OPTIONS} "print_stacktrace=1:halt_on_error=1")
set(ENV{LSAN_OPTIONS} "suppressions=${SUPP}:print_suppressions=0")
set(ENV{QT_LOGGING_RULES} "*=false")
execute_process(
  COMMAND ${CIBLE} -max_total_time=${SECONDES} -dict=${DICT} -rss_limit_mb=2048 -timeout=10
          -jobs=1 -workers=1 -print_final_stats=1 -artifact_prefix=${TRAVAIL}/ ${TRAVAIL}/corpus
  WORKING_DIRECTORY ${TRAVAIL}
  RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "fuzz run failed (${code}); artifacts in ${TRAVAIL}")
endif()
