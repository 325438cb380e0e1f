// Files a version-control work tree tracks are never findings: a project's
// test fixtures named *.err, a tracked *.bak or *.old are what the user keeps,
// however junk-like their names. The same holds for every file inside a
// repository's own .git folder. Git work trees are known by their index,
// read once per repository a scan meets.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vv::scan {

class VcsProtection {
public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }

    // Whether the file `name` in `folder` (a path as a walk reports it) is
    // tracked by the git work tree it lies in, or lies inside a .git folder;
    // each such file counts in passedOver().
    // `folderFd`: the walk's open `folder`, asked instead of its path.
    bool protects(std::string_view folder, std::string_view name, int folderFd = -1);

    int passedOver() const { return passedOver_; }
    // At the start of a scan: indexes may have changed since the last one.
    void reset();

private:
    struct Repository {
        std::string root;  // the work tree's folder
        std::unordered_set<std::string> files;
        std::vector<std::string> folders;  // kept whole by a sparse index
        bool tracks(const std::string& relative) const;
    };
    // The repository whose work tree holds `folder`; null when none.
    const Repository* repositoryOf(const std::string& folder, int folderFd = -1);
    std::shared_ptr<const Repository> load(const std::string& root);

    bool enabled_ = true;
    int passedOver_ = 0;
    std::unordered_map<std::string, const Repository*> byFolder_;
    std::unordered_map<std::string, std::shared_ptr<const Repository>> byRoot_;
    // Findings come folder by folder: what the last folder's files share
    // is kept at hand.
    struct LastFolder {
        bool valid = false;
        std::string folder;
        bool insideGitFolder = false;
        const Repository* repository = nullptr;
        std::string relative;  // the folder within the repository's work tree, with its "/"
    } last_;
    std::string relative_;
};

}  // namespace vv::scan
