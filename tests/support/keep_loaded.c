/* Preloaded into the windowed end-to-end checks under the sanitizers: a
 * dlclose that keeps every library loaded. SDL loads the GL stack (libGL.so.1,
 * the Mesa driver and what that pulls in, ICU on some machines) at run time
 * and unloads it when it shuts down; LeakSanitizer looks only at exit, and a
 * block kept by a library that is gone by then shows in "<unknown module>",
 * where tests/lsan.supp cannot name it. With the library still mapped the
 * report names it, and the suppressions see it as they do every other
 * system library's. Built without the sanitizers, so that the shell and the
 * tools the checks run load it as they would any library. */
int dlclose(void *handle) {
  (void)handle;
  return 0;
}
