#include "platform/shell.h"

#include "platform/path_walk_posix.h"
#include "platform/trash_posix.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vv::platform {

namespace {

// The folder the last absolute path led to, kept open: a removal deletes
// thousands of files from a handful of folders, and walking "/", "var",
// "tmp", ... again for every file costs more than the delete itself. Reuse is
// as safe as a fresh walk: the descriptor is the folder that was reached
// without following a link, so a component swapped for a link later still
// cannot lead anywhere else.
struct LastParent {
    std::string folder;
    int fd = -1;
    void forget() {
        if (fd >= 0) ::close(fd);
        fd = -1;
        folder.clear();
    }
};
LastParent g_lastParent;

int walkToParent(const std::string& path, size_t slash) {
    int dirFd = ::open(path[0] == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return -1;
    if (slash == std::string::npos) return dirFd;
    size_t pos = 0;
    while (pos < slash) {
        size_t end = path.find('/', pos);
        if (end == std::string::npos || end > slash) end = slash;
        std::string part = path.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty() || part == ".") continue;
        int next = ::openat(dirFd, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        int saved = errno;
        ::close(dirFd);
        if (next < 0) {
            errno = saved;
            return -1;
        }
        dirFd = next;
    }
    return dirFd;
}

}  // namespace

void forgetOpenFolders() {
    g_lastParent.forget();
    trash::forgetHomeTrash();
}

int openParentNoFollow(const std::string& path, std::string& leaf) {
    if (path.empty() || path.back() == '/') {
        errno = EINVAL;
        return -1;
    }
    size_t slash = path.rfind('/');
    leaf = slash == std::string::npos ? path : path.substr(slash + 1);
    if (leaf == "." || leaf == "..") {
        errno = EINVAL;
        return -1;
    }
    // Only absolute paths are remembered: a relative one depends on the
    // working folder of the moment.
    const bool absolute = path[0] == '/';
    const std::string_view folder = std::string_view(path).substr(0, slash == std::string::npos ? 0 : slash);
    if (absolute && g_lastParent.fd >= 0 && g_lastParent.folder == folder) return ::fcntl(g_lastParent.fd, F_DUPFD_CLOEXEC, 0);
    const int dirFd = walkToParent(path, slash);
    if (dirFd >= 0 && absolute) {
        g_lastParent.forget();
        g_lastParent.fd = ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
        if (g_lastParent.fd >= 0) g_lastParent.folder = std::string(folder);
    }
    return dirFd;
}

int unlinkNoFollow(const std::string& path) {
    std::string leaf;
    int dirFd = openParentNoFollow(path, leaf);
    if (dirFd < 0) return errno ? errno : EIO;
    struct stat st {};
    int rc = 0;
    if (::fstatat(dirFd, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) rc = errno;
    else if (S_ISDIR(st.st_mode)) rc = EISDIR;
    else if (::unlinkat(dirFd, leaf.c_str(), 0) != 0) rc = errno;
    ::close(dirFd);
    return rc;
}

int deleteFile(const std::string& path, bool toTrash, TrashedFile* where) {
    return toTrash ? moveToTrash(path, where) : unlinkNoFollow(path);
}

bool openDocument(const std::string& pathOrUrl) {
    QUrl url;
    if (!pathOrUrl.empty() && pathOrUrl[0] == '/')
        url = QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(pathOrUrl)));
    else
        url = QUrl(QString::fromUtf8(pathOrUrl.c_str()), QUrl::StrictMode);
    if (!url.isValid()) return false;
    return QDesktopServices::openUrl(url);
}

bool startProgram(const std::string& program, const std::string& parameter) {
    QStringList args;
    if (!parameter.empty()) args << QString::fromUtf8(parameter.c_str());
    return QProcess::startDetached(QFile::decodeName(QByteArray::fromStdString(program)), args);
}

}  // namespace vv::platform
