/* What a machine gives a walk split over threads, with no hand-overs at all:
 * the folders a few levels down are shared out among THREADS threads, each
 * walking its own with openat + getdents64 like barewalk.c. With LOOKS=1
 * every folder is also looked at with statx before it is opened, as the
 * scanner does, and with LOOKS=2 its open descriptor is looked at once more,
 * as the scanner's check of a listing read ahead does. No matching, no
 * output, no queue between threads: a floor for any parallel walk of ours.
 *   splitwalk TREE [THREADS]       (LOOKS=0|1|2 in the environment)
 * Compiled with cc -O2 -pthread. */
#define _GNU_SOURCE
#include "raw_folder.h"

#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

enum { kEnough = 256 };

static int looks;
static char** items;  /* folders handed out, relative to the root */
static size_t itemCount, itemRoom;
static int rootFd;
static size_t nextItem;
static long rootLevelEntries;  /* entries above the shared-out folders */

static int openFolder(int parent, const char* name) {
    struct statx sx;
    if (looks >= 1)
        statx(parent, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE | STATX_INO | STATX_MTIME | STATX_CTIME,
              &sx);
    int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && looks >= 2) statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_NLINK | STATX_MTIME | STATX_CTIME, &sx);
    return fd;
}

static long walk(int fd, char* buf);

static void seenInWalk(int fd, const struct dirent64_raw* d, void* entries) {
    ++*(long*)entries;
    if (d->d_type == 4 /* DT_DIR */) {
        char* inner = malloc(kFolderBuffer);
        int child = openFolder(fd, d->d_name);
        if (child >= 0) {
            *(long*)entries += walk(child, inner);
            close(child);
        }
        free(inner);
    }
}

static long walk(int fd, char* buf) {
    long entries = 0;
    eachEntry(fd, buf, seenInWalk, &entries);
    return entries;
}

static void addItem(const char* path) {
    if (itemCount == itemRoom) {
        itemRoom = itemRoom ? 2 * itemRoom : 64;
        items = realloc(items, itemRoom * sizeof *items);
    }
    items[itemCount++] = strdup(path);
}

static void seenOnTheWay(int fd, const struct dirent64_raw* d, void* path) {
    (void)fd;
    ++rootLevelEntries;
    if (d->d_type == 4) {
        char child[4096];
        snprintf(child, sizeof child, "%s/%s", (const char*)path, d->d_name);
        addItem(child);
    }
}

/* Breadth first from the root until there are enough folders to share out;
 * the entries passed on the way are counted here. */
static void shareOut(void) {
    addItem(".");
    size_t first = 0;
    char* buf = malloc(kFolderBuffer);
    while (first < itemCount && itemCount - first < kEnough) {
        char* path = items[first++];
        int fd = strcmp(path, ".") == 0 ? dup(rootFd) : openFolder(rootFd, path);
        if (fd < 0) continue;
        eachEntry(fd, buf, seenOnTheWay, path);
        close(fd);
    }
    free(buf);
    memmove(items, items + first, (itemCount - first) * sizeof *items);
    itemCount -= first;
}

static void* worker(void* unused) {
    (void)unused;
    long entries = 0;
    char* buf = malloc(kFolderBuffer);
    for (;;) {
        size_t i = __atomic_fetch_add(&nextItem, 1, __ATOMIC_RELAXED);
        if (i >= itemCount) break;
        int fd = openFolder(rootFd, items[i]);
        if (fd < 0) continue;
        entries += walk(fd, buf);
        close(fd);
    }
    free(buf);
    return (void*)entries;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: splitwalk TREE [THREADS]\n");
        return 2;
    }
    const int threads = argc > 2 ? atoi(argv[2]) : 2;
    looks = getenv("LOOKS") ? atoi(getenv("LOOKS")) : 0;
    rootFd = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0 || threads < 1 || threads > 64) {
        perror(argv[1]);
        return 2;
    }
    shareOut();
    pthread_t ids[64];
    for (int t = 0; t < threads; ++t) pthread_create(&ids[t], NULL, worker, NULL);
    long total = rootLevelEntries;
    for (int t = 0; t < threads; ++t) {
        void* r;
        pthread_join(ids[t], &r);
        total += (long)r;
    }
    printf("%ld\n", total);
    return 0;
}
