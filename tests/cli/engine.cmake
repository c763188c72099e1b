# Whole-program runs of the engine's command line.
set(SW_EXPECT ${CMAKE_CURRENT_SOURCE_DIR}/support/expect_run.cmake)
set(SW_CLI_FIX ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/cli)

function(sw_cli_test name status)
  cmake_parse_arguments(T "" "STDOUT;STDERR;LINES" "ARGS" ${ARGN})
  # add_test would split a list: hand the arguments over joined by "|".
  string(REPLACE ";" "|" args "${T_ARGS}")
  set(defs -DAPP=${SW_APP_RUN} "-DARGS=${args}" -DSTATUS=${status})
  if(DEFINED T_STDOUT)
    list(APPEND defs "-DSTDOUT=${T_STDOUT}")
  endif()
  if(DEFINED T_STDERR)
    list(APPEND defs "-DSTDERR=${T_STDERR}")
  endif()
  if(DEFINED T_LINES)
    list(APPEND defs "-DLINES=${T_LINES}")
  endif()
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} ${defs} -P ${SW_EXPECT})
  # Pictures the runs make go to the build's own cache, never the user's.
  set_tests_properties(${name} PROPERTIES TIMEOUT 300
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;XDG_CACHE_HOME=${SW_TEST_CACHE}")
endfunction()

sw_cli_test(Cli.BadOptionGivesUsage 64 ARGS --frobnicate STDERR "^slimeworks: unknown option \"--frobnicate\"\nusage:")
sw_cli_test(Cli.MissingValue 64 ARGS --headless --seed STDERR "--seed needs a value")
sw_cli_test(Cli.MalformedSceneFails 2 ARGS --headless --assets ${SW_CLI_FIX} --scene broken
  STDERR "^slimeworks: content error: assets/scenes/broken.json: objects\\[1\\] \"Gol2\": components\\[0\\].onClick\\[0\\].method: no method \"GolButon\" on Gol2\n$" LINES 1)
sw_cli_test(Cli.BadJsonFails 2 ARGS --headless --assets ${SW_CLI_FIX} --scene badjson
  STDERR "^slimeworks: content error: assets/scenes/badjson.json: line 3, column 1: " LINES 1)
sw_cli_test(Cli.MissingSceneFails 2 ARGS --headless --assets ${SW_CLI_FIX} --scene nowhere
  STDERR "no such scene file" LINES 1)
sw_cli_test(Cli.HeadlessLogsTimedLinesAndStops 0 ARGS --headless --assets ${SW_CLI_FIX} --max-seconds 2
  STDOUT "^0\\.000 scene start\n")
sw_cli_test(Cli.UntilStopsBeforeTheScene 0 ARGS --headless --assets ${SW_CLI_FIX} --until start
  STDOUT "scene start asked for")
sw_cli_test(Cli.TheLastUntilHoldsWithItsOwnCount 0 ARGS --headless --assets ${SW_CLI_FIX} --until start#2
  --until start --max-seconds 2 STDOUT "scene start asked for")
sw_cli_test(Cli.UntilVisitMustBeAWholeNumberFromOne 64 ARGS --headless --until "loading#0"
  STDERR "--until needs NAME or NAME#K with K a whole number from 1, not \"loading#0\"")
