# Presentation: the window tests push real SDL events, and the showcase screenshot is taken
# by the real binary, headless.
target_link_libraries(sw_tests PRIVATE SDL2::SDL2)
sw_cli_test(Cli.ShowcaseScreenshotHeadless 0
  ARGS --headless --scene showcase --screenshot ${CMAKE_CURRENT_BINARY_DIR}/showcase.png --at 2 --max-seconds 2.1
  STDOUT "2.000 screenshot [^\n]*showcase.png")
