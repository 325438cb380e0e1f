/*
 * Tells whether a file is tracked by the git work tree around it or lies inside a .git folder.
 * protects() resolves a folder to its repository by climbing to the nearest folder with a .git,
 * loads that index on first use, and then looks up each name by its path within the work tree.
 * Answers are kept for the last folder, for each folder climbed through and for each repository.
 * byRoot_ owns the repositories the other two point to, so all three must be cleared together.
 */
#include "scan/vcs_protection.h"

#include "platform/files.h"
#include "scan/git_index.h"


namespace vv::scan {

namespace {

// Index files of very large trees reach some hundred megabytes; past this the
// file is not believed to be one.
constexpr std::size_t kMaxIndexSize = std::size_t(1) << 30;

// The walk may be run by root over another user's work tree: a FIFO or a
// device put where .git/index should be must neither hang it nor be read.
std::string readSmallFile(const std::string& path, std::size_t limit) {
    // A failed read becomes an empty string, which callers cannot tell from an empty file.
    return platform::readRegularFile(path, limit, true).value_or(std::string());
}

std::string parentOf(const std::string& folder) {
    const std::size_t slash = folder.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : folder.substr(0, slash);
}

// The name must end after ".git": "/p/.git/hooks" counts, "/p/.github" does not.
bool insideGitFolder(std::string_view folder) {
    for (std::size_t at = 0; (at = folder.find("/.git", at)) != std::string_view::npos; at += 5)
        if (at + 5 == folder.size() || folder[at + 5] == '/') return true;
    return false;
}

// The repository folder of a work tree: ".git" itself, or where a ".git"
// file ("gitdir: PATH", as submodules and linked work trees have) points.
std::string gitFolderOf(const std::string& root, int rootFd = -1) {
    const std::string dotGit = platform::joinPath(root, ".git");
    const auto info = rootFd >= 0 ? platform::statAt(rootFd, ".git") : platform::statPath(dotGit);
    if (!info) return {};
    if (info->attributes & platform::attr::Directory) return dotGit;
    std::string text = readSmallFile(dotGit, 4096);
    constexpr std::string_view key = "gitdir: ";
    if (text.compare(0, key.size(), key) != 0) return {};
    text.erase(0, key.size());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (text.empty()) return {};
    // A relative target is taken from the work tree's folder, not from the process's current one.
    return text[0] == '/' ? text : platform::joinPath(root, text);
}

}  // namespace

bool VcsProtection::Repository::tracks(const std::string& relative) const {
    if (files.count(relative)) return true;
    // The slash test keeps "lib" from taking "library/a.c"; the size test comes first so that the
    // index stays in range.
    for (const auto& folder : folders)
        if (relative.size() > folder.size() && relative.compare(0, folder.size(), folder) == 0 &&
            relative[folder.size()] == '/')
            return true;
    return false;
}

void VcsProtection::reset() {
    byFolder_.clear();
    byRoot_.clear();
    last_ = {};
    passedOver_ = 0;
}

// Without a readable index the repository is still returned, with nothing tracked, and is not
// loaded again before reset().
std::shared_ptr<const VcsProtection::Repository> VcsProtection::load(const std::string& root) {
    auto repository = std::make_shared<Repository>();
    repository->root = root;
    const std::string gitFolder = gitFolderOf(root);
    const std::string config = readSmallFile(gitFolder + "/config", 1 << 20);
    // Object ids take 32 bytes with SHA-256 and 20 with SHA-1, and the index does not say which it
    // holds.
    const std::size_t hashSize = config.find("objectformat = sha256") != std::string::npos ? 32 : 20;
    if (auto index = parseGitIndex(readSmallFile(gitFolder + "/index", kMaxIndexSize), hashSize)) {
        repository->files.reserve(index->files.size());
        for (auto& f : index->files) repository->files.insert(std::move(f));
        repository->folders = std::move(index->folders);
    }
    return repository;
}

// The innermost repository wins, even when its index lacks the file. Every folder on the way up is
// cached, null results included: with /p/.git, asking for /p/src/a also settles /p/src and /p.
// folderFd belongs to `folder` alone and so is not handed to the parent's lookup.
const VcsProtection::Repository* VcsProtection::repositoryOf(const std::string& folder, int folderFd) {
    if (folder.empty()) return nullptr;
    if (const auto known = byFolder_.find(folder); known != byFolder_.end()) return known->second;
    const Repository* found = nullptr;
    if (!gitFolderOf(folder, folderFd).empty()) {
        auto& loaded = byRoot_[folder];
        if (!loaded) loaded = load(folder);
        found = loaded.get();
    } else if (folder != "/") {
        found = repositoryOf(parentOf(folder));
    }
    byFolder_.emplace(folder, found);
    return found;
}

bool VcsProtection::protects(std::string_view folderView, std::string_view name, int folderFd) {
    if (!enabled_) return false;
    if (!last_.valid || folderView != last_.folder) {
        last_.valid = true;
        last_.folder.assign(folderView);
        last_.insideGitFolder = insideGitFolder(folderView);
        last_.repository = nullptr;
        last_.relative.clear();
        if (!last_.insideGitFolder) {
            // Trailing slashes must go, or parentOf("/p/src/") would give "/p/src" again instead
            // of "/p".
            std::string folder(folderView);
            while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
            last_.repository = repositoryOf(folder, folderFd);
            if (const Repository* repository = last_.repository; repository && folder.size() > repository->root.size()) {
                // Root "/p" and folder "/p/src" skip 3 characters and give "src/"; root "/"
                // already ends in its slash, so only 1 is skipped. In the root itself `relative`
                // stays empty.
                const std::size_t skip = repository->root == "/" ? 1 : repository->root.size() + 1;
                last_.relative = folder.substr(skip) + "/";
            }
        }
    }
    bool kept = last_.insideGitFolder;
    if (!kept && last_.repository) {
        relative_.assign(last_.relative);
        relative_.append(name);
        kept = last_.repository->tracks(relative_);
    }
    // Counts calls, not distinct files: asking twice about one file adds two.
    if (kept) ++passedOver_;
    return kept;
}

}  // namespace vv::scan
