// The --exclude texts of one run, with the rule of the window's exceptions
// (a path containing the text, in any case, is kept). A text that names an
// existing file or folder also stands for that path resolved as a start
// folder is (absolute, links resolved), because the walk reports resolved
// paths: "./keep" or a path through the start folder's link would otherwise
// keep nothing. Each text remembers whether it kept a file, so that a text
// that kept none can be pointed out before a removal goes ahead.
#pragma once

#include <string>
#include <vector>

namespace vv::cli {

class Excludes {
public:
    explicit Excludes(const std::vector<std::string>& texts);

    bool empty() const { return entries_.empty(); }
    // Whether some text keeps the file `name` in `folder`. Ask it for files
    // the finding rule took, so that a text is not credited with a file the
    // rule left out anyway.
    bool keeps(const std::string& folder, const std::string& name);
    // The texts as given that have kept no file so far.
    std::vector<std::string> keptNothing() const;

private:
    struct Entry {
        std::string text;
        std::vector<std::string> forms;  // the text, and the path it names resolved
        bool keptSome = false;
    };
    std::vector<Entry> entries_;
};

}  // namespace vv::cli
