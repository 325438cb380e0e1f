/* Reading a folder with getdents64 into a buffer of one's own, with no libc
 * directory stream in between: what the bench walkers (barewalk.c,
 * splitwalk.c) and the scanner itself do. Include after defining _GNU_SOURCE. */
#pragma once
#include <stdint.h>
#include <sys/syscall.h>
#include <unistd.h>

enum { kFolderBuffer = 32768 };

struct dirent64_raw {
    uint64_t d_ino;
    int64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

static inline int isDots(const char* n) { return n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)); }

/* Calls `seen` for every entry of the open folder `fd` but "." and "..",
 * reading into `buf` (kFolderBuffer bytes) until the end or a read error. */
static inline void eachEntry(int fd, char* buf, void (*seen)(int fd, const struct dirent64_raw* d, void* context),
                             void* context) {
    for (;;) {
        long n = syscall(SYS_getdents64, fd, buf, kFolderBuffer);
        if (n <= 0) break;
        for (long off = 0; off < n;) {
            const struct dirent64_raw* d = (const struct dirent64_raw*)(buf + off);
            off += d->d_reclen;
            if (!isDots(d->d_name)) seen(fd, d, context);
        }
    }
}
