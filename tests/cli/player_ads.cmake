# The built-in player watches a rewarded video to the end before it closes it.
set(SW_AUTOPLAY_FIX ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/autoplay)
sw_cli_test(Autoplay.WatchesARewardedVideoToTheEnd 0
  ARGS --headless --autoplay --assets ${SW_AUTOPLAY_FIX} --scene reward --max-seconds 20
  STDOUT "autoplay: tap RewardButton\n[^\n]*ad on screen: video network Rewarded_Android\n[^\n]*At CreateAndLoadRewardedAd\n([^\n]*\n)*[^\n]*autoplay: tap AdClose\n([^\n]*\n)*[^\n]*givereward 2\n")
