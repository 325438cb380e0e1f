#include "scan/package_protection.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace vv::scan {

namespace {

std::uint64_t keyOf(std::string_view folder, std::string_view name) {
    std::string path;
    path.reserve(folder.size() + name.size() + 1);
    path.append(folder);
    if (path.empty() || path.back() != '/') path += '/';
    path.append(name);
    return std::hash<std::string_view>{}(path);
}

std::string_view parentOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos || slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

// Resolves the folders of the listed paths, each folder once: a package
// database names some ten thousand folders for a hundred thousand files.
class InstalledFiles::Builder {
public:
    void add(std::string_view path) {
        while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
        const std::size_t slash = path.rfind('/');
        if (slash == std::string_view::npos || slash + 1 >= path.size()) return;
        const std::string_view name = path.substr(slash + 1);
        keys.push_back(keyOf(resolveFolder(parentOf(path), 0), name));
    }
    std::vector<std::uint64_t> keys;

private:
    // The folder with every link in it resolved; a folder that does not exist
    // (a package's file removed by hand) keeps the rest of its path as listed.
    const std::string& resolveFolder(std::string_view folder, int depth) {
        auto found = resolved_.find(std::string(folder));
        if (found != resolved_.end()) return found->second;
        std::string result;
        if (folder == "/" || folder.empty() || depth > 40) {
            result = folder.empty() ? "/" : std::string(folder);
        } else {
            const std::string parent = resolveFolder(parentOf(folder), depth + 1);
            const std::string_view name = folder.substr(folder.rfind('/') + 1);
            if (name == ".") {
                result = parent;
            } else if (name == "..") {
                result = std::string(parentOf(parent));
            } else {
                result = parent == "/" ? "/" + std::string(name) : parent + "/" + std::string(name);
                struct stat st {};
                if (::lstat(result.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
                    char target[PATH_MAX];
                    const ssize_t n = ::readlink(result.c_str(), target, sizeof target);
                    if (n > 0 && std::size_t(n) < sizeof target) {
                        std::string to(target, std::size_t(n));
                        if (to[0] != '/') to = (parent == "/" ? "/" : parent + "/") + to;
                        result = resolveFolder(to, depth + 1);
                    }
                }
            }
        }
        return resolved_.emplace(std::string(folder), std::move(result)).first->second;
    }

    std::unordered_map<std::string, std::string> resolved_;
};

InstalledFiles InstalledFiles::load(const platform::PackageSources& sources) {
    Builder builder;
    platform::forEachPackagePath(sources, [&builder](std::string_view path) { builder.add(path); });
    InstalledFiles files;
    files.keys_ = std::move(builder.keys);
    std::sort(files.keys_.begin(), files.keys_.end());
    files.keys_.erase(std::unique(files.keys_.begin(), files.keys_.end()), files.keys_.end());
    return files;
}

InstalledFiles InstalledFiles::fromPaths(const std::vector<std::string>& paths) {
    Builder builder;
    for (const auto& p : paths) builder.add(p);
    InstalledFiles files;
    files.keys_ = std::move(builder.keys);
    std::sort(files.keys_.begin(), files.keys_.end());
    return files;
}

bool InstalledFiles::owns(std::string_view folder, std::string_view name) const {
    return std::binary_search(keys_.begin(), keys_.end(), keyOf(folder, name));
}

namespace {

// The lists last read, shared by every scan of the process: a series of
// drives, a second scan and every test program read them once until the
// installed packages change.
struct SharedLists {
    std::mutex lock;
    std::string key;  // where they were read from and when those lists changed
    std::shared_ptr<const InstalledFiles> files;
};
SharedLists& sharedLists() {
    static SharedLists lists;
    return lists;
}

std::string listsKey(const platform::PackageSources& sources) {
    std::string key = sources.dpkgInfo + '\n' + sources.dpkgDiversions + '\n' + sources.rpmCommand + '\n';
    for (const auto& db : sources.rpmDatabases) key += db + '\n';
    return key + platform::packageListsStamp(sources);
}

}  // namespace

PackageProtection::PackageProtection(platform::PackageSources sources) : sources_(std::move(sources)) {}

PackageProtection::~PackageProtection() {
    if (loading_.valid()) loading_.wait();
}

void PackageProtection::setSources(platform::PackageSources sources) {
    if (loading_.valid()) loading_.wait();
    loading_ = {};
    files_.reset();
    sources_ = std::move(sources);
}

void PackageProtection::prepare() {
    if (!enabled_ || loading_.valid()) return;
    std::string key = listsKey(sources_);
    {
        SharedLists& shared = sharedLists();
        std::lock_guard<std::mutex> hold(shared.lock);
        if (shared.files && shared.key == key) {
            files_ = shared.files;
            return;
        }
    }
    files_.reset();
    loading_ = std::async(std::launch::async, [sources = sources_, key = std::move(key)] {
        auto files = std::make_shared<const InstalledFiles>(InstalledFiles::load(sources));
        SharedLists& shared = sharedLists();
        std::lock_guard<std::mutex> hold(shared.lock);
        shared.key = key;
        shared.files = files;
        return files;
    });
}

const InstalledFiles& PackageProtection::files() {
    if (loading_.valid()) files_ = loading_.get();
    if (!files_) files_ = std::make_shared<const InstalledFiles>(InstalledFiles::load(sources_));
    return *files_;
}

bool PackageProtection::protects(std::string_view folder, std::string_view name) {
    if (!enabled_) return false;
    if (!files().owns(folder, name)) return false;
    ++passedOver_;
    return true;
}

}  // namespace vv::scan
