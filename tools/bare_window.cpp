// The peer the game's launch is measured against: a bare SDL2 program that opens a window of
// the game's size, presents one frame through the window's surface (as the game does without
// a GPU) and exits. `bare_window N [LOG]` presents N frames (paced to 60 a second) before
// exiting and writes the work of each ("FRAME bare WORK_MS", as the game's --frame-log) to LOG.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    std::FILE* log = argc > 2 ? std::fopen(argv[2], "w") : nullptr;
    double tick = 1000.0 / double(SDL_GetPerformanceFrequency());
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 800,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Surface* s = w ? SDL_GetWindowSurface(w) : nullptr;
    if (!s) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    for (int i = 0; i < frames; ++i) {
        Uint64 t0 = SDL_GetPerformanceCounter();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0xDD, 0xF3, 0xFF));
        SDL_UpdateWindowSurface(w);
        if (log) std::fprintf(log, "%d bare %.3f\n", i + 1, double(SDL_GetPerformanceCounter() - t0) * tick);
        if (i + 1 < frames) SDL_Delay(16);
    }
    if (log) std::fclose(log);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
