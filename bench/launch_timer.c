/* Times program starts from the fork to a point the program cannot report itself:
 *   launch_timer [-n RUNS] --exit CMD ARGS...          until the program exits
 *   launch_timer [-n RUNS] --mapped TITLE CMD ARGS...  until a top-level window whose name
 *                                                      contains TITLE is mapped on $DISPLAY
 *                                                      (the program is then terminated)
 * -h DIR gives every run a home of its own: CORVINA_HOME=DIR/<run>, XDG_DATA_HOME below it.
 * Prints the median and the fastest run in milliseconds: "median_ms=... min_ms=...". */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static const char* g_homes = NULL;
static int g_run = 0;

static pid_t Start(char** argv) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (g_homes) {
      char home[4096], data[4200];
      snprintf(home, sizeof home, "%s/%d", g_homes, g_run);
      snprintf(data, sizeof data, "%s/xdg", home);
      setenv("CORVINA_HOME", home, 1);
      setenv("XDG_DATA_HOME", data, 1);
    }
    execvp(argv[0], argv);
    _exit(127);
  }
  return pid;
}

static int NameContains(Display* d, Window w, const char* title) {
  char* name = NULL;
  int found = 0;
  if (XFetchName(d, w, &name) && name) {
    found = strstr(name, title) != NULL;
    XFree(name);
  }
  return found;
}

/* Milliseconds until the window is mapped, or -1 when the program exits first. */
static double UntilMapped(Display* d, const char* title, char** argv) {
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XSync(d, True);
  const double t0 = Now();
  const pid_t pid = Start(argv);
  double ms = -1;
  while (ms < 0) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == MapNotify && NameContains(d, e.xmap.window, title)) ms = Now() - t0;
    }
    if (ms >= 0) break;
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) return -1;
    usleep(200);
  }
  kill(pid, SIGTERM);
  waitpid(pid, NULL, 0);
  return ms;
}

static double UntilExit(char** argv) {
  const double t0 = Now();
  const pid_t pid = Start(argv);
  int status;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return Now() - t0;
}

static int Compare(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return x < y ? -1 : x > y;
}

int main(int argc, char** argv) {
  int runs = 10, i = 1;
  for (;;) {
    if (i + 1 < argc && !strcmp(argv[i], "-n")) {
      runs = atoi(argv[i + 1]);
      i += 2;
    } else if (i + 1 < argc && !strcmp(argv[i], "-h")) {
      g_homes = argv[i + 1];
      i += 2;
    } else {
      break;
    }
  }
  if (i >= argc || runs < 1) {
    fprintf(stderr, "usage: launch_timer [-n RUNS] --exit CMD... | --mapped TITLE CMD...\n");
    return 2;
  }
  const int mapped = !strcmp(argv[i], "--mapped");
  const char* title = NULL;
  Display* d = NULL;
  if (mapped) {
    if (i + 2 >= argc) return 2;
    title = argv[i + 1];
    i += 2;
    d = XOpenDisplay(NULL);
    if (!d) {
      fprintf(stderr, "launch_timer: no display\n");
      return 1;
    }
  } else {
    if (strcmp(argv[i], "--exit") || i + 1 >= argc) return 2;
    i += 1;
  }
  double* t = calloc((size_t)runs, sizeof *t);
  for (int r = 0; r < runs; ++r) {
    g_run = r;
    t[r] = mapped ? UntilMapped(d, title, argv + i) : UntilExit(argv + i);
    if (t[r] < 0) {
      fprintf(stderr, "launch_timer: %s %s\n", argv[i], mapped ? "exited before its window was mapped" : "failed");
      return 1;
    }
  }
  qsort(t, (size_t)runs, sizeof *t, Compare);
  printf("median_ms=%.2f min_ms=%.2f\n", t[runs / 2], t[0]);
  return 0;
}
