# SDL_image, from the system or built here from its source tree.
#
# Its SVG rasteriser is float code. A distribution builds it with its compiler's defaults, which
# on ARM fuse a*b+c into one rounding, so its curve edges come out a level apart from x86-64's
# here and there. Built here, it gets our -ffp-contract=off like everything else, and the same
# content gives the same pictures on both (the ARM stage of CI does this, as a device build
# must: SDL's Android project builds SDL_image from source with the game anyway).
set(SW_SDL2_IMAGE_SOURCE "" CACHE PATH
    "SDL_image source tree to build with the game's flags in place of the system's library")

function(sw_sdl_image_from_source dir)
  if(NOT EXISTS "${dir}/CMakeLists.txt" OR NOT EXISTS "${dir}/IMG_svg.c")
    message(FATAL_ERROR "SW_SDL2_IMAGE_SOURCE=${dir} is not an SDL_image source tree")
  endif()
  # What the game reads and writes (PNG, JPEG, SVG), with the system's libpng and libjpeg as
  # Debian's own build uses, so a saved PNG is the same file too. Linked in, not installed.
  set(BUILD_SHARED_LIBS OFF)
  set(SDL2IMAGE_INSTALL OFF)
  set(SDL2IMAGE_SAMPLES OFF)
  set(SDL2IMAGE_TESTS OFF)
  set(SDL2IMAGE_VENDORED OFF)
  set(SDL2IMAGE_DEPS_SHARED OFF)
  set(SDL2IMAGE_BACKEND_STB OFF)
  foreach(format AVIF JXL TIF WEBP)
    set(SDL2IMAGE_${format} OFF)
  endforeach()
  add_subdirectory("${dir}" "${CMAKE_BINARY_DIR}/sdl2_image" EXCLUDE_FROM_ALL SYSTEM)
  if(NOT TARGET SDL2_image::SDL2_image)
    add_library(SDL2_image::SDL2_image ALIAS SDL2_image)
  endif()
  message(STATUS "SDL_image: built from ${dir}")
endfunction()

if(SW_SDL2_IMAGE_SOURCE)
  sw_sdl_image_from_source("${SW_SDL2_IMAGE_SOURCE}")
else()
  find_package(SDL2_image REQUIRED)
endif()
