# The commands a newcomer copies from the README: they end, explain themselves and say what
# went wrong in one line.
set(SW_NEWCOMER_PREFS ${CMAKE_CURRENT_BINARY_DIR}/newcomer-prefs)

# A headless run for a picture ends once it is written; asked for more, it goes on.
sw_cli_test(Cli.ScreenshotOnlyRunEnds 0 ARGS --headless --assets ${SW_CLI_FIX} --prefs ${SW_NEWCOMER_PREFS}
  --screenshot ${CMAKE_CURRENT_BINARY_DIR}/newcomer-shot.png --at 0.5
  STDOUT "screenshot [^\n]*newcomer-shot.png\n$")
sw_cli_test(Cli.ScreenshotWithMaxSecondsRunsOn 0 ARGS --headless --prefs ${SW_NEWCOMER_PREFS} --scene mainmenu
  --screenshot ${CMAKE_CURRENT_BINARY_DIR}/newcomer-shot2.png --at 0.1 --max-seconds 1
  STDOUT "screenshot [^\n]*newcomer-shot2.png\n(.*\n)?0\\.500 Banner Ad 1 Req\n")
sw_cli_test(Cli.ScreenshotWithUntilRunsOn 0 ARGS --headless --prefs ${SW_NEWCOMER_PREFS} --scene splash_plain
  --screenshot ${CMAKE_CURRENT_BINARY_DIR}/newcomer-shot3.png --at 0.1 --until mainmenu
  STDOUT "screenshot [^\n]*newcomer-shot3.png\n(.*\n)?[0-9.]+ scene mainmenu asked for")

# Every option of the synopsis has a line of its own with what it means.
set(SW_HELP_OPTIONS --headless --autoplay "--scene NAME" "--until NAME" "--max-seconds S"
  "--screenshot FILE --at S" "--seed N" "--memory-mb N" "--prefs DIR" "--assets DIR" "--monkey N"
  "--frame-log FILE" "--ad-fill F" "--ad-failure F" "--ad-latency S" --no-ads "--ad-no-fill-for" --measure
  "--gallery DIR" "--record FILE" "--replay FILE" "--help, -h" --version)
string(REPLACE ";" "|" SW_HELP_OPTIONS "${SW_HELP_OPTIONS}")
add_test(NAME Cli.HelpExplainsEveryOption COMMAND ${CMAKE_COMMAND} -DAPP=${SW_APP_RUN}
  "-DOPTIONS=${SW_HELP_OPTIONS}" -P ${CMAKE_CURRENT_SOURCE_DIR}/support/expect_help.cmake)
sw_cli_test(Cli.VersionPrintsTheVersion 0 ARGS --version STDOUT "^slimeworks [0-9]+\\.[0-9]+[^\n]*\n$")

# A scene that does not exist: one line, with the scenes that do.
sw_cli_test(Cli.MissingSceneListsTheScenes 2 ARGS --headless --assets ${SW_CLI_FIX} --scene nosuch
  STDERR "^slimeworks: content error: assets/scenes/nosuch.json: no such scene file \\(scenes: [^\n]*badjson, [^\n]*start[^\n]*\\)\n$"
  LINES 1)

# No sound device: the game says so once, in its log; the sound library says nothing.
add_test(NAME Cli.NoSoundDeviceIsOneLine COMMAND ${CMAKE_COMMAND} -DAPP=${SW_APP_RUN}
  "-DARGS=--assets|${CMAKE_SOURCE_DIR}/assets|--prefs|${SW_NEWCOMER_PREFS}|--scene|splash_plain|--max-seconds|0.3"
  -DSTATUS=0 "-DSTDOUT=no sound: the game plays without sound \\(" -DLINES=0 -P ${SW_EXPECT})
set_tests_properties(Cli.NoSoundDeviceIsOneLine PROPERTIES TIMEOUT 300
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=alsa;AUDIODEV=slimeworks-no-such-device")
