// The user's own lists: custom types (`lc`, "usertype.ini") with the custom
// filter `ttt` built from them, and exceptions (`List2`, "exp.ini"). Every
// text is kept exactly as typed or read (blanks, repeats and empty entries
// included); each change rewrites its file at once.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vv::catalogue {

class UserLists {
public:
    const std::vector<std::string>& lc() const { return lc_; }
    const std::vector<std::string>& List2() const { return List2_; }

    // cac: `ttt` = the custom types in list order joined with "|".
    void cac();
    const std::string& ttt() const { return ttt_; }

    // The add button of the custom types: a non-empty text goes to the end
    // of the list and the file is rewritten; `ttt` is rebuilt in every case.
    // True when the text was taken (the entry box is then emptied).
    bool addCustomType(const std::string& text);
    // The remove button: `selected` is the list's selected index, -1 for
    // none, which changes and writes nothing.
    void removeCustomType(int selected);

    // The same pair for the exceptions, which have no derived filter.
    bool addException(const std::string& text);
    void removeException(int selected);

    // ld's reading of the two files; a missing file gives an empty list.
    void loadCustomTypes();
    void loadExceptions();

    // Raised after a list changed (add, remove, load), so a view can follow.
    std::function<void()> listsChanged;

private:
    void changed() const {
        if (listsChanged) listsChanged();
    }

    std::vector<std::string> lc_;
    std::vector<std::string> List2_;
    std::string ttt_;
};

}  // namespace vv::catalogue
