# The measuring mode bench/rounds.sh reads, and the gallery's refusal of a missing shot list.
sw_cli_test(Cli.MeasureLogsMemoryAtEverySceneLoadAndAtTheEnd 0
  ARGS --headless --assets ${SW_CLI_FIX} --max-seconds 1 --measure
  STDOUT "\n0\\.0[0-9]+ measure: scene start rss [1-9][0-9]* real [0-9]+\\.[0-9]+\n.*measure: end rss [1-9][0-9]* real [0-9]+\\.[0-9]+\n$")
sw_cli_test(Cli.GalleryNeedsItsShotList 2
  ARGS --assets ${SW_CLI_FIX} --gallery ${CMAKE_CURRENT_BINARY_DIR}/no_gallery_here
  STDERR "^slimeworks: gallery: cannot read [^\n]*no_gallery_here/shots.txt\n$")
