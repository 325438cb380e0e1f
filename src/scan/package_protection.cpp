#include "scan/package_protection.h"

#include "platform/files.h"
#include "platform/private_files.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace vv::scan {

namespace {

std::uint64_t hashOf(std::string_view text) { return std::hash<std::string_view>{}(text); }

std::uint64_t keyOf(std::uint64_t folderKey, std::string_view name) {
    // A 64-bit finaliser over both halves, so that a file's key depends on
    // every bit of its folder's and its name's.
    std::uint64_t k = folderKey ^ (hashOf(name) + 0x9e3779b97f4a7c15ULL + (folderKey << 6) + (folderKey >> 2));
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    return k;
}

// The last '/' of `path`, or npos. memrchr, because a byte loop over every
// line of the lists is most of what reading them costs.
std::size_t lastSlash(std::string_view path) {
#ifdef _WIN32
    return path.rfind('/');
#else
    const void* at = path.empty() ? nullptr : ::memrchr(path.data(), '/', path.size());
    return at ? std::size_t(static_cast<const char*>(at) - path.data()) : std::string_view::npos;
#endif
}

std::uint64_t identityKey(std::uint64_t device, std::uint64_t inode) {
    std::uint64_t k = device * 0x9e3779b97f4a7c15ULL ^ inode;
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    return k;
}

// The device and inode of a folder, as a key; nothing when it is not there.
std::optional<std::uint64_t> folderIdentity(const std::string& folder) {
    const auto id = platform::folderDeviceAndInode(folder);
    if (!id) return std::nullopt;
    return identityKey(id->first, id->second);
}

std::string_view parentOf(std::string_view path) {
    const std::size_t slash = lastSlash(path);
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
        const std::size_t slash = lastSlash(path);
        if (slash == std::string_view::npos || slash + 1 >= path.size()) return;
        const std::string_view name = path.substr(slash + 1);
        // A list names the files of one folder in a row: resolve and hash the
        // folder once per run of them.
        const std::string_view parent = slash == 0 ? std::string_view("/") : path.substr(0, slash);
        if (!lastKnown_ || parent != lastParent_) {
            lastParent_.assign(parent);
            const std::string& real = resolveFolder(parent, 0);
            lastKey_ = folderKey(real);
            lastKnown_ = true;
            folders.push_back(lastKey_);
            // The same folder can be reached through a bind mount under
            // another path; its identity on disk names it there too.
            if (identified_.insert(lastKey_).second)
                if (const auto id = folderIdentity(real)) identities.emplace_back(*id, lastKey_);
        }
        keys.push_back(keyOf(lastKey_, name));
    }
    std::vector<std::uint64_t> keys;
    std::vector<std::uint64_t> folders;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> identities;
    InstalledFiles finish();

private:
    // The folder with every link in it resolved; a folder that does not exist
    // (a package's file removed by hand) keeps the rest of its path as listed.
    const std::string& resolveFolder(std::string_view folder, int depth) {
        auto found = resolved_.find(folder);
        if (found != resolved_.end()) return found->second;
        std::string result;
        if (folder == "/" || folder.empty() || depth > 40) {
            result = folder.empty() ? "/" : std::string(folder);
        } else {
            const std::string parent = resolveFolder(parentOf(folder), depth + 1);
            const std::string_view name = folder.substr(lastSlash(folder) + 1);
            if (name == ".") {
                result = parent;
            } else if (name == "..") {
                result = std::string(parentOf(parent));
            } else {
                result = parent == "/" ? "/" + std::string(name) : parent + "/" + std::string(name);
                if (std::optional<std::string> to = platform::linkTarget(result)) {
                    if ((*to)[0] != '/') *to = (parent == "/" ? "/" : parent + "/") + *to;
                    result = resolveFolder(*to, depth + 1);
                }
            }
        }
        return resolved_.emplace(std::string(folder), std::move(result)).first->second;
    }

    // Looked up by string_view without making a string for each question.
    struct ViewHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, std::string, ViewHash, std::equal_to<>> resolved_;
    std::string lastParent_;
    std::uint64_t lastKey_ = 0;
    bool lastKnown_ = false;
    std::unordered_set<std::uint64_t> identified_;
};

namespace {

std::vector<std::uint64_t> sortedUnique(std::vector<std::uint64_t> v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

}  // namespace

InstalledFiles InstalledFiles::Builder::finish() {
    InstalledFiles files;
    files.keys_ = sortedUnique(std::move(keys));
    files.folders_ = sortedUnique(std::move(folders));
    std::sort(identities.begin(), identities.end());
    identities.erase(std::unique(identities.begin(), identities.end()), identities.end());
    files.identities_ = std::move(identities);
    return files;
}

InstalledFiles InstalledFiles::load(const platform::PackageSources& sources) {
    Builder builder;
    platform::forEachPackagePath(sources, [&builder](std::string_view path) { builder.add(path); });
    return builder.finish();
}

InstalledFiles InstalledFiles::fromPaths(const std::vector<std::string>& paths) {
    Builder builder;
    for (const auto& p : paths) builder.add(p);
    return builder.finish();
}

namespace {

// The cache file: a magic line, the key of the lists it was made from, the
// two sorted arrays of keys, the folders' identities (pairs sorted by the
// first), and a checksum over all of it. Native byte order: the
// file never leaves the machine that wrote it.
constexpr char kCacheMagic[] = "vv installed files 2\n";

std::uint64_t checksum(const char* data, std::size_t size) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (std::size_t i = 0; i < size; ++i) h = (h ^ static_cast<unsigned char>(data[i])) * 0x100000001b3ULL;
    return h;
}

template <typename T>
void put(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T>
bool take(std::string_view& in, T& value) {
    if (in.size() < sizeof value) return false;
    std::memcpy(&value, in.data(), sizeof value);
    in.remove_prefix(sizeof value);
    return true;
}

bool takeArray(std::string_view& in, std::vector<std::uint64_t>& out) {
    std::uint64_t count = 0;
    if (!take(in, count) || count > in.size() / sizeof(std::uint64_t)) return false;
    out.resize(count);
    std::memcpy(out.data(), in.data(), count * sizeof(std::uint64_t));
    in.remove_prefix(count * sizeof(std::uint64_t));
    return std::is_sorted(out.begin(), out.end());
}

bool takePairs(std::string_view& in, std::vector<std::pair<std::uint64_t, std::uint64_t>>& out) {
    std::uint64_t count = 0;
    if (!take(in, count) || count > in.size() / (2 * sizeof(std::uint64_t))) return false;
    out.resize(count);
    for (auto& [id, folder] : out)
        if (!take(in, id) || !take(in, folder)) return false;
    return std::is_sorted(out.begin(), out.end());
}

}  // namespace

std::optional<InstalledFiles> InstalledFiles::readCache(const std::string& file, const std::string& key) {
    if (file.empty()) return std::nullopt;
    // Its key can be worked out by anyone who can stat the lists, so the
    // checksum proves nothing about who wrote it: it is read only when it
    // and its folder are the user's own and nobody else can write them.
    const std::optional<std::string> read = platform::readTrustedFile(file, std::size_t(1) << 30);
    if (!read) return std::nullopt;
    const std::string& bytes = *read;
    if (bytes.size() < sizeof(std::uint64_t)) return std::nullopt;
    const std::size_t body = bytes.size() - sizeof(std::uint64_t);
    std::uint64_t sum = 0;
    std::memcpy(&sum, bytes.data() + body, sizeof sum);
    if (sum != checksum(bytes.data(), body)) return std::nullopt;
    std::string_view rest(bytes.data(), body);
    const std::string_view magic(kCacheMagic, sizeof kCacheMagic - 1);
    if (rest.substr(0, magic.size()) != magic) return std::nullopt;
    rest.remove_prefix(magic.size());
    std::uint64_t keySize = 0;
    if (!take(rest, keySize) || keySize > rest.size() || rest.substr(0, keySize) != key) return std::nullopt;
    rest.remove_prefix(keySize);
    InstalledFiles files;
    if (!takeArray(rest, files.keys_) || !takeArray(rest, files.folders_) || !takePairs(rest, files.identities_) ||
        !rest.empty())
        return std::nullopt;
    return files;
}

bool InstalledFiles::writeCache(const std::string& file, const std::string& key) const {
    if (file.empty()) return false;
    std::string out(kCacheMagic, sizeof kCacheMagic - 1);
    put(out, std::uint64_t(key.size()));
    out += key;
    for (const auto* array : {&keys_, &folders_}) {
        put(out, std::uint64_t(array->size()));
        out.append(reinterpret_cast<const char*>(array->data()), array->size() * sizeof(std::uint64_t));
    }
    put(out, std::uint64_t(identities_.size()));
    for (const auto& [id, folder] : identities_) {
        put(out, id);
        put(out, folder);
    }
    put(out, checksum(out.data(), out.size()));
    // Whole or not at all (a reader never meets half a file), under a fresh
    // name first, so that nothing is ever written through a name planted
    // beside it.
    return platform::writePrivateFile(file, out);
}

std::uint64_t InstalledFiles::folderKey(std::string_view folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
    if (folder.empty()) folder = "/";
    return hashOf(folder);
}

bool InstalledFiles::holdsFilesIn(std::uint64_t folderKey) const {
    return std::binary_search(folders_.begin(), folders_.end(), folderKey);
}

bool InstalledFiles::owns(std::uint64_t folderKey, std::string_view name) const {
    return std::binary_search(keys_.begin(), keys_.end(), keyOf(folderKey, name));
}

std::optional<std::uint64_t> InstalledFiles::packageFolderAt(std::string_view folder, FolderIdentity known) const {
    if (identities_.empty()) return std::nullopt;
    const auto id = known.known() ? std::optional<std::uint64_t>(identityKey(known.device, known.inode))
                                  : folderIdentity(std::string(folder));
    if (!id) return std::nullopt;
    const auto at = std::lower_bound(identities_.begin(), identities_.end(), std::pair{*id, std::uint64_t(0)});
    if (at == identities_.end() || at->first != *id) return std::nullopt;
    return at->second;
}

bool InstalledFiles::owns(std::string_view folder, std::string_view name) const {
    std::uint64_t key = folderKey(folder);
    if (!holdsFilesIn(key)) {
        const auto real = packageFolderAt(folder);
        if (!real) return false;
        key = *real;
    }
    return owns(key, name);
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

// The boot's id: the folders' devices and inodes in the kept set are only
// good until the next boot (some file systems number their devices anew).
std::string bootId() {
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::string id;
    std::getline(in, id);
    return id;
}

std::string listsKey(const platform::PackageSources& sources) {
    std::string key = sources.dpkgInfo + '\n' + sources.dpkgDiversions + '\n' + sources.rpmCommand + '\n';
    for (const auto& db : sources.rpmDatabases) key += db + '\n';
    static const std::string boot = bootId();
    return key + boot + '\n' + platform::packageListsStamp(sources);
}

}  // namespace

PackageProtection::PackageProtection(platform::PackageSources sources) : sources_(std::move(sources)) {
    const std::string cache = platform::userCacheFolder();
    if (!cache.empty()) cacheFile_ = cache + "/installed-files";
}

PackageProtection::~PackageProtection() {
    if (loading_.valid()) loading_.wait();
}

void PackageProtection::setSources(platform::PackageSources sources) {
    if (loading_.valid()) loading_.wait();
    loading_ = {};
    files_.reset();
    lastFolderKnown_ = false;
    sources_ = std::move(sources);
}

void PackageProtection::prepare() {
    lastFolderKnown_ = false;
    if (!enabled_ || loading_.valid()) return;
    files_.reset();
    // Even whether the lists changed is asked off the caller's thread: it
    // looks at the lists' folders, which a busy or cold disk can hold up.
    loading_ = std::async(std::launch::async, [sources = sources_, cache = cacheFile_] {
        const std::string key = listsKey(sources);
        {
            SharedLists& shared = sharedLists();
            std::lock_guard<std::mutex> hold(shared.lock);
            if (shared.files && shared.key == key) return shared.files;
        }
        // Reading the lists costs a tenth of a second of a core on a full
        // system; the set made from them is kept until they change.
        std::optional<InstalledFiles> kept = InstalledFiles::readCache(cache, key);
        if (!kept) {
            kept = InstalledFiles::load(sources);
            kept->writeCache(cache, key);
        }
        auto files = std::make_shared<const InstalledFiles>(std::move(*kept));
        SharedLists& shared = sharedLists();
        std::lock_guard<std::mutex> hold(shared.lock);
        shared.key = key;
        shared.files = files;
        return files;
    });
}

bool PackageProtection::ready() {
    if (!enabled_ || files_ || !loading_.valid()) return true;
    return loading_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

const InstalledFiles& PackageProtection::files() {
    if (loading_.valid()) files_ = loading_.get();
    if (!files_) files_ = std::make_shared<const InstalledFiles>(InstalledFiles::load(sources_));
    return *files_;
}

bool PackageProtection::protects(std::string_view folder, std::string_view name, FolderIdentity folderOnDisk) {
    if (!enabled_) return false;
    const InstalledFiles& owned = files();
    if (!lastFolderKnown_ || folder != lastFolder_) {
        lastFolder_.assign(folder);
        lastFolderKey_ = InstalledFiles::folderKey(folder);
        lastFolderHolds_ = owned.holdsFilesIn(lastFolderKey_);
        if (!lastFolderHolds_) {
            // Not a package folder by its path; it may still be one reached
            // through another mount. Asked once per folder with a finding.
            if (const auto real = owned.packageFolderAt(folder, folderOnDisk)) {
                lastFolderKey_ = *real;
                lastFolderHolds_ = true;
            }
        }
        lastFolderKnown_ = true;
    }
    if (!lastFolderHolds_ || !owned.owns(lastFolderKey_, name)) return false;
    ++passedOver_;
    return true;
}

}  // namespace vv::scan
