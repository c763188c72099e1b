#pragma once
// The program's entry. On a device SDL's Java activity loads the game as a library and calls
// SDL_main: SDL_main.h renames the program's main() to it there. On the desktop nothing is
// renamed and main() starts from the command line.
#include <SDL_main.h>
