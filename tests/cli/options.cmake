# Numeric options take only sane values; anything else is the one-line usage error, exit 64.
set(SW_BAD_NUMBERS
  "max-seconds|1e39" "max-seconds|3.4e38" "max-seconds|0" "max-seconds|-1" "max-seconds|nan" "max-seconds|inf"
  "max-seconds|1e-50" "max-seconds|2s" "at|inf" "at|-1" "at|1e39"
  "seed|-1" "seed|1e3" "seed|99999999999" "seed| 7" "memory-mb|0" "monkey|0" "monkey|-5"
  "ad-latency|inf" "ad-latency|1e39" "ad-fill|nan" "ad-failure|-0.5")
foreach(c ${SW_BAD_NUMBERS})
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 opt)
  list(GET parts 1 val)
  string(MAKE_C_IDENTIFIER "${opt}_${val}" id)
  set(extra)
  if(opt STREQUAL "at")
    set(extra --screenshot ${CMAKE_CURRENT_BINARY_DIR}/never.png)
  endif()
  sw_cli_test(Cli.BadNumber.${id} 64 ARGS --headless ${extra} --${opt} "${val}"
    STDERR "^slimeworks: --${opt} needs [^\n]*, not \"${val}\"\nusage:")
endforeach()
sw_cli_test(Cli.MissingAssetsFolderIsNamed 64 ARGS --headless --assets ${CMAKE_CURRENT_BINARY_DIR}/no-such-folder
  STDERR "^slimeworks: --assets: no content folder \"${CMAKE_CURRENT_BINARY_DIR}/no-such-folder\"\nusage:")
# A name the file system refuses to look up (longer than a name may be) is no folder either.
string(REPEAT "a" 300 SW_LONG_NAME)
sw_cli_test(Cli.OverlongAssetsFolderIsNamed 64 ARGS --headless --assets ${CMAKE_CURRENT_BINARY_DIR}/${SW_LONG_NAME}
  STDERR "^slimeworks: --assets: no content folder \"${CMAKE_CURRENT_BINARY_DIR}/a+\"\nusage:")
# A tiny run length still ends the run after its first frame.
sw_cli_test(Cli.ShortestRunEnds 0 ARGS --headless --assets ${SW_CLI_FIX} --max-seconds 1e-30
  STDOUT "^0\\.000 scene start\n")
# The monkey leaves full-screen ads open (game time stops): the run still ends on time.
sw_cli_test(Cli.MonkeyRunWithAnAdOpenEnds 0 ARGS --headless --assets ${CMAKE_SOURCE_DIR}/assets
  --prefs ${CMAKE_CURRENT_BINARY_DIR}/monkey-ad-prefs --seed 1 --monkey 300 --scene splash_plain --max-seconds 60)
