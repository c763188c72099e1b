# Among plain buttons the built-in player tries one that offers something for a video first.
sw_cli_test(Autoplay.TriesAVideoOfferBeforeOtherPlainButtons 0
  ARGS --headless --autoplay --assets ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/autoplay --scene offers --max-seconds 5
  STDOUT "^[^\n]*scene offers\n([^\n]*could not be loaded[^\n]*\n)*[^\n]*autoplay: tap Offer\n")
