/* Preloaded into the game by scripts/pacing.sh: writes the monotonic time of
   every buffer swap, in microseconds, one a line, to the file named by
   WR_SWAP_LOG, then does the swap. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

void SDL_GL_SwapBuffers(void) {
  static void (*real)(void) = 0;
  static int fd = -2;
  if (!real) real = (void (*)(void))dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers");
  if (fd == -2) {
    const char *path = getenv("WR_SWAP_LOG");
    fd = path ? open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
  }
  real();
  if (fd >= 0) {
    struct timespec t;
    char line[32];
    clock_gettime(CLOCK_MONOTONIC, &t);
    int n = snprintf(line, sizeof line, "%lld\n", (long long)t.tv_sec * 1000000 + t.tv_nsec / 1000);
    if (write(fd, line, (size_t)n) < 0) fd = -1;
  }
}
