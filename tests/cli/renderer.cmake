# Who paints: a bad choice or size is the one-line usage error; a given choice is named at start.
foreach(val "GPU" "vulkan" "cpu,gpu")
  string(MAKE_C_IDENTIFIER "renderer_${val}" id)
  sw_cli_test(Cli.BadRenderer.${id} 64 ARGS --headless --renderer "${val}"
    STDERR "^slimeworks: --renderer needs cpu, gpu or auto, not \"${val}\"\nusage:")
endforeach()
foreach(val "1280" "100x100" "1280x800x2" "9000x800" "x800")
  string(MAKE_C_IDENTIFIER "size_${val}" id)
  sw_cli_test(Cli.BadSize.${id} 64 ARGS --headless --size "${val}"
    STDERR "^slimeworks: --size needs WIDTHxHEIGHT [^\n]*, not \"${val}\"\nusage:")
endforeach()
sw_cli_test(Cli.HeadlessAutoPaintsOnTheCpu 0 ARGS --headless --renderer auto --assets ${SW_CLI_FIX} --max-seconds 0.1
  STDOUT "^0\\.000 painter: cpu \\(offscreen\\)\n0\\.000 scene start\n")
