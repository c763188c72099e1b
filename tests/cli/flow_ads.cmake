# The ad device gate and the simulated networks' switches, on the real start-up scene.
set(SW_ADS_ARGS --headless --assets ${CMAKE_SOURCE_DIR}/assets --prefs ${CMAKE_CURRENT_BINARY_DIR}/ads-prefs --until mainmenu)
# Below 1536 MB nothing of the first network's adapter runs: only the start-up lines.
sw_cli_test(Ads.SmallDeviceStartsNoNetwork 0 ARGS ${SW_ADS_ARGS} --memory-mb 1535
  STDOUT "^0\\.000 scene splash\n([0-9.]+ cross-promotion[^\n]*\n)*3\\.0[0-3][0-9] scene mainmenu asked for\n$")
# From 1536 MB the first banner is asked for once the network is ready, and both video placements load.
sw_cli_test(Ads.CapableDeviceAsksForTheBanner 0 ARGS ${SW_ADS_ARGS} --memory-mb 1536
  STDOUT "^0\\.000 scene splash\n(.*\n)?0\\.500 Banner Ad 1 Req\n(.*\n)?1\\.500 Rewarded Zenta Loaded True\n1\\.500 Inters Zenta Loaded True\n")
sw_cli_test(Ads.NoAdsFillsNothing 0 ARGS ${SW_ADS_ARGS} --memory-mb 4096 --no-ads
  STDOUT "1\\.500 Rewarded Zenta failed to Load False\n1\\.500 Inters Zenta Loaded False\n")
sw_cli_test(Ads.LatencyIsASetting 0 ARGS ${SW_ADS_ARGS} --memory-mb 4096 --ad-latency 2.25
  STDOUT "2\\.750 Rewarded Zenta Loaded True\n")
sw_cli_test(Ads.FillIsAShare 64 ARGS --headless --ad-fill 1.5 STDERR "--ad-fill needs a share from 0 to 1")
# No fill for the first 3 s: both placements fail at 1.5 s and load when they are tried again 5 s later.
sw_cli_test(Ads.NoFillForAWhileThenTheSecondNetworkTriesAgain 0
  ARGS --headless --assets ${CMAKE_SOURCE_DIR}/assets --prefs ${CMAKE_CURRENT_BINARY_DIR}/ads-prefs --memory-mb 4096
       --ad-no-fill-for 3 --max-seconds 8
  STDOUT "1\\.500 Rewarded Zenta failed to Load False\n1\\.500 Inters Zenta Loaded False\n(.*\n)?7\\.500 Rewarded Zenta Loaded True\n7\\.500 Inters Zenta Loaded True\n")
sw_cli_test(Ads.NoFillNamesANetwork 64 ARGS --headless --ad-no-fill-for banner:3
  STDERR "--ad-no-fill-for needs a number of seconds, optionally after admob: or video:, not \"banner:3\"")
