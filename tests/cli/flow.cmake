# Whole-program runs through the real start-up, menu and loading scenes.
set(SW_FLOW_ARGS --headless --assets ${CMAKE_SOURCE_DIR}/assets --prefs ${CMAKE_CURRENT_BINARY_DIR}/flow-prefs)
# Nobody touches anything: the start-up screen hands over to the menu at 3 s.
sw_cli_test(Flow.StartupHandsOverToTheMenuAtThreeSeconds 0 ARGS ${SW_FLOW_ARGS} --until mainmenu
  STDOUT "^0\\.000 scene splash\n(.*\n)?3\\.0[0-3][0-9] scene mainmenu asked for\n$")
# The built-in player presses play once the menu is ready; the loading screen then asks for step 1.
sw_cli_test(Flow.PlayLeadsThroughLoadingToStepOne 0 ARGS ${SW_FLOW_ARGS} --scene mainmenu --autoplay --until scene1
  STDOUT "scene mainmenu\n.*scene loading\n.*scene scene1 asked for\n$")
