/* Preloaded into a program run by startup_time: at the first picture sent
 * to the display (a present that follows a texture upload, or an update of
 * the window's own pixels), writes the monotonic clock in nanoseconds to the
 * file descriptor named by GLYPHRA_FIRST_FRAME_FD and ends the process. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int uploaded = 0;

static void Report(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const char* fd = getenv("GLYPHRA_FIRST_FRAME_FD");
  if (fd) {
    char line[32];
    int length = snprintf(line, sizeof line, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    if (write(atoi(fd), line, (size_t)length) != length) _exit(9);
  }
  _exit(0);
}

int SDL_UpdateTexture(void* texture, const void* rect, const void* pixels, int pitch) {
  typedef int (*Update)(void*, const void*, const void*, int);
  Update real = (Update)dlsym(RTLD_NEXT, "SDL_UpdateTexture");
  uploaded = 1;
  return real ? real(texture, rect, pixels, pitch) : -1;
}

void SDL_RenderPresent(void* renderer) {
  typedef void (*Present)(void*);
  Present real = (Present)dlsym(RTLD_NEXT, "SDL_RenderPresent");
  if (real) real(renderer);
  if (uploaded) Report();
}

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
  typedef int (*Update)(void*, const void*, int);
  Update real = (Update)dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
  if (real) real(window, rects, count);
  Report();
  return 0;
}

int SDL_UpdateWindowSurface(void* window) {
  typedef int (*Update)(void*);
  Update real = (Update)dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
  if (real) real(window);
  Report();
  return 0;
}
