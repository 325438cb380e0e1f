/* The floor for a walk: openat + getdents64 over the whole tree, folders by
 * d_type, no matching, no stat, no output but a count. Compiled by
 * compare.sh with the system's cc. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

struct dirent64_raw {
    uint64_t d_ino;
    int64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

static long entries;

static void walk(int fd) {
    char* buf = malloc(32768);
    for (;;) {
        long n = syscall(SYS_getdents64, fd, buf, 32768);
        if (n <= 0) break;
        for (long off = 0; off < n;) {
            struct dirent64_raw* d = (struct dirent64_raw*)(buf + off);
            off += d->d_reclen;
            const char* name = d->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
            ++entries;
            if (d->d_type == 4 /* DT_DIR */) {
                int child = openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (child >= 0) {
                    walk(child);
                    close(child);
                }
            }
        }
    }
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
