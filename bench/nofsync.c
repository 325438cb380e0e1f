/* LD_PRELOAD shim for the removal benchmark: makes fsync of a .trashinfo
 * file a no-op, so the cost of that one call can be measured. Every other
 * fsync goes through. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int fsync(int fd) {
    static int (*real)(int) = 0;
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n > 10) {
        path[n] = 0;
        if (strcmp(path + n - 10, ".trashinfo") == 0) return 0;
    }
    return real(fd);
}
