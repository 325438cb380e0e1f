/* The floor for a walk: openat + getdents64 over the whole tree, folders by
 * d_type, no matching, no stat, no output but a count. Compiled by
 * compare.sh with the system's cc. */
#define _GNU_SOURCE
#include "raw_folder.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>

static long entries;

static void walk(int fd);

static void seen(int fd, const struct dirent64_raw* d, void* unused) {
    (void)unused;
    ++entries;
    if (d->d_type == 4 /* DT_DIR */) {
        int child = openat(fd, d->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child >= 0) {
            walk(child);
            close(child);
        }
    }
}

static void walk(int fd) {
    char* buf = malloc(kFolderBuffer);
    eachEntry(fd, buf, seen, NULL);
    free(buf);
}

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        int fd = open(argv[i], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            perror(argv[i]);
            return 2;
        }
        walk(fd);
        close(fd);
    }
    printf("%ld\n", entries);
    return 0;
}
