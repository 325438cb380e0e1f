// A removal's rows and display without a window: a plain list of files and a
// display that shows nothing, for tests and drivers over the removal core.
#pragma once

#include "platform/files.h"
#include "results/removal.h"
#include "scan/found_file.h"

#include <optional>
#include <string>
#include <vector>

namespace vv::test {

// The finding a scan makes of the file now at folder/name: its size and
// identity read from disk, so that a removal takes it as the file listed.
inline scan::FoundFile listed(const std::string& name, const std::string& folder) {
    scan::FoundFile f{name, 0, folder};
    if (const std::optional<platform::FileInfo> info = platform::statPath(platform::joinPath(folder, name))) {
        f.size = info->size;
        f.identity = info->identity;
    }
    return f;
}

// Every file is a ticked row until the removal takes it out.
class ListRows final : public results::RemovalRows {
public:
    std::vector<scan::FoundFile> files;
    std::vector<RowId> rowIds() const override {
        std::vector<RowId> ids;
        for (RowId i = 0; i < files.size(); ++i)
            if (!files[i].name.empty()) ids.push_back(i);
        return ids;
    }
    std::optional<scan::FoundFile> checkedFile(RowId id) const override {
        if (id >= files.size() || files[id].name.empty()) return std::nullopt;
        return files[id];
    }
    void removeRow(RowId id) override {
        if (id < files.size()) files[id].name.clear();
    }
};

class NoDisplay final : public results::RemovalDisplay {
public:
    void setMenuButtonsEnabled(bool) override {}
    void focusMainWindow() override {}
    void setProgressMaximum(int) override {}
    void setProgressValue(int) override {}
    void showProgress() override {}
    void setStatusLine(const std::string&) override {}
    void setCurrentFileLine(const std::string&) override {}
};

}  // namespace vv::test
