// The one-file removal step both front ends share, on real files in a
// temporary folder, the real Trash under the test's XDG_DATA_HOME and a real
// log file.
#include "platform/files.h"
#include "platform/trash_posix.h"
#include "results/last_removal.h"
#include "results/removal_step.h"
#include "support/removal_fakes.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

namespace r = vv::results;
using r::StepOutcome;
using vv::test::exists;
using vv::test::readFile;
using vv::test::TempDir;
using vv::test::writeFile;

// Answers and records what the step asks and says.
class RecordingPrompts final : public r::RemovalPrompts {
public:
    // One transcript for every callback, in call order, so a test can check what was said and also
    // when, as with the "pump" on both sides of a question.
    std::vector<std::string> said;
    bool answer = true;
    // Consulted on each stillWanted call, so a test can change the answer between two calls of the
    // same step.
    std::function<bool()> wanted = [] { return true; };
    void entryWritten(const vv::scan::FoundFile& file, bool logged, const r::RemovalLog&) override {
        said.push_back(std::string(logged ? "logged " : "not logged ") + file.name);
    }
    void pump() override { said.push_back("pump"); }
    bool stillWanted() override { return wanted(); }
    bool confirmed(const std::string& path, bool toTrash) override {
        said.push_back(std::string(toTrash ? "trash? " : "delete? ") + path);
        return answer;
    }
    void failed(const std::string& path, int error) override {
        said.push_back("failed " + path + " " + std::to_string(error));
    }
};

class RemovalStep : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, so no test runs its steps against a log that
    // failed to open.
    void SetUp() override { ASSERT_TRUE(log.open()); }
    // The file is written before it is listed, since the returned FoundFile has to describe a file
    // that is on disk; tests take its device and inode from there.
    vv::scan::FoundFile addFile(const std::string& name) {
        writeFile(dir / name, "junk");
        return vv::test::listed(name, dir.path());
    }
    // The Trash lies outside the fixture's folder and keeps entries from earlier cases, so callers
    // compare counts taken before and after. A folder that cannot be opened, for instance because
    // nothing was trashed yet, counts as 0.
    std::size_t trashEntries() const {
        std::error_code error;
        std::filesystem::directory_iterator files(vv::platform::trash::homeTrashPath() + "/files", error);
        return error ? 0 : std::size_t(std::distance(files, std::filesystem::directory_iterator()));
    }

    // Declared before the log, whose initialiser uses it; members are destroyed in reverse, so the
    // log goes before its folder does.
    TempDir dir;
    r::RemovalLog log{dir / "Dustvane.Log"};
    vv::platform::FilesInUse noneInUse;
};

TEST_F(RemovalStep, EachPolicyLogsThenSendsTheFileWhereItSays) {
    struct Case {
        r::RemovalPolicy policy;
        StepOutcome outcome;
        bool stays, logged, trashed;
    };
    const Case cases[] = {
        {r::RemovalPolicy::trash(), StepOutcome::Trashed, false, true, true},
        {r::RemovalPolicy::forGood(), StepOutcome::Deleted, false, true, false},
        {r::RemovalPolicy::dryRun(), StepOutcome::WouldGo, true, false, false},
    };
    // Gives each case its own name, f0.tmp to f2.tmp. All cases share one log, so a repeated name
    // would let the dry run find an earlier case's entry.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const std::string name = "f" + std::to_string(n++) + ".tmp";
        const vv::scan::FoundFile file = addFile(name);
        const std::size_t before = trashEntries();
        const r::StepResult step = r::removeOne(file, c.policy, log, noneInUse, nullptr);
        EXPECT_EQ(step.outcome, c.outcome);
        EXPECT_EQ(step.removed(), !c.stays);
        EXPECT_EQ(exists(dir / name), c.stays);
        EXPECT_EQ(readFile(dir / "Dustvane.Log").find(name) != std::string::npos, c.logged);
        EXPECT_EQ(trashEntries(), before + (c.trashed ? 1 : 0));
        // The trashed record is filled in for the Trash case alone; its empty original path is how
        // a caller can tell there is nothing to restore.
        EXPECT_EQ(step.trashed.original.empty(), !c.trashed);
        if (c.trashed) {
            EXPECT_TRUE(exists(step.trashed.inTrash));
        }
    }
}

TEST_F(RemovalStep, WhatStaysAndWhy) {
    // A file a running program holds, one whose entry cannot be logged, one
    // replaced since the scan: each stays, and says why.
    const vv::scan::FoundFile held = addFile("held.tmp");
    // Files in use are matched by device and inode, not by path, so the set is built from the
    // identity taken at listing.
    vv::platform::FilesInUse inUse;
    inUse.add(held.identity.device, held.identity.inode);
    r::StepResult step = r::removeOne(held, r::RemovalPolicy::forGood(), log, inUse, nullptr);
    EXPECT_EQ(step.outcome, StepOutcome::InUse);
    EXPECT_TRUE(exists(dir / "held.tmp"));
    EXPECT_NE(readFile(dir / "Dustvane.Log").find(std::string(r::kInUseNote)), std::string::npos);

    // This log is never opened, so the entry cannot be written. The step then refuses a permanent
    // delete that would otherwise go ahead.
    r::RemovalLog closed{dir / "never-opened.log"};
    step = r::removeOne(addFile("unlogged.tmp"), r::RemovalPolicy::forGood(), closed, noneInUse, nullptr);
    EXPECT_EQ(step.outcome, StepOutcome::NotLogged);
    EXPECT_TRUE(exists(dir / "unlogged.tmp"));

    const vv::scan::FoundFile listed = addFile("replaced.tmp");
    // Unlinking first makes the write create a new file under the listed name, with 14 bytes where
    // the listed one had 4.
    ASSERT_EQ(::unlink((dir / "replaced.tmp").c_str()), 0);
    writeFile(dir / "replaced.tmp", "someone else's");
    RecordingPrompts prompts;
    step = r::removeOne(listed, r::RemovalPolicy::trash(), log, noneInUse, nullptr, &prompts);
    EXPECT_EQ(step.outcome, StepOutcome::Failed);
    EXPECT_EQ(step.error, vv::platform::kChangedSinceListed);
    EXPECT_EQ(readFile(dir / "replaced.tmp"), "someone else's");
    // Index 2, because "logged replaced.tmp" and "pump" come first; this policy asks no question,
    // so the failure follows directly.
    EXPECT_EQ(prompts.said.at(2), "failed " + (dir / "replaced.tmp") + " " +
                                      std::to_string(vv::platform::kChangedSinceListed));
}

TEST_F(RemovalStep, AConfirmingPolicyAsksAfterTheLogAndGoesOnlyOnYes) {
    RecordingPrompts prompts;
    prompts.answer = false;
    r::StepResult step = r::removeOne(addFile("no.tmp"), r::RemovalPolicy::forGood(true), log, noneInUse, nullptr,
                                      &prompts);
    EXPECT_EQ(step.outcome, StepOutcome::Declined);
    EXPECT_TRUE(exists(dir / "no.tmp"));
    // The entry is logged before the question, so a declined file still has its line. The second
    // pump comes after the answer and lets pending events withdraw the file before it is touched.
    const std::vector<std::string> asked{"logged no.tmp", "pump", "delete? " + (dir / "no.tmp"), "pump"};
    EXPECT_EQ(prompts.said, asked);

    prompts.answer = true;
    step = r::removeOne(addFile("yes.tmp"), r::RemovalPolicy::trash(true), log, noneInUse, nullptr, &prompts);
    EXPECT_EQ(step.outcome, StepOutcome::Trashed);
    EXPECT_FALSE(exists(dir / "yes.tmp"));

    // Nobody to ask: nothing that needs a yes goes.
    step = r::removeOne(addFile("unasked.tmp"), r::RemovalPolicy::forGood(true), log, noneInUse, nullptr);
    // With a null prompts pointer a confirming policy counts as declined instead of going ahead
    // unasked.
    EXPECT_EQ(step.outcome, StepOutcome::Declined);
    EXPECT_TRUE(exists(dir / "unasked.tmp"));
}

TEST_F(RemovalStep, AFileNoLongerWantedAfterTheQuestionStaysWhateverTheAnswer) {
    RecordingPrompts prompts;
    int asked = 0;
    // The counter is 0 on the first call, which gives true, and 1 or more later, which gives
    // false. The prompts still answer yes, so Withdrawn shows that the second check outranks the
    // answer.
    prompts.wanted = [&] { return asked++ == 0; };  // wanted at the question, not after it
    const r::StepResult step =
        r::removeOne(addFile("w.tmp"), r::RemovalPolicy::forGood(true), log, noneInUse, nullptr, &prompts);
    EXPECT_EQ(step.outcome, StepOutcome::Withdrawn);
    EXPECT_TRUE(exists(dir / "w.tmp"));
}

TEST_F(RemovalStep, TheFirstFileThatGoesStartsTheUndoListWhichHoldsOnlyTrashedFiles) {
    const std::string list = dir / "undo.lst";
    vv::platform::TrashedFile older;
    older.original = "/older/removal";
    older.inTrash = "/t/files/x";
    older.info = "/t/info/x.trashinfo";
    older.inode = 2;
    // Seeds the list with an older removal, so the test can tell whether that entry was kept or
    // replaced.
    ASSERT_TRUE(r::writeLastRemoval({older}, list));
    {
        r::LastRemovalRecorder undo(list);
        // A file that stays does not end the older removal's list.
        const vv::scan::FoundFile held = addFile("held.tmp");
        vv::platform::FilesInUse inUse;
        inUse.add(held.identity.device, held.identity.inode);
        r::removeOne(held, r::RemovalPolicy::trash(), log, inUse, &undo);
        EXPECT_FALSE(undo.started());
        // A permanent delete adds nothing that could be restored, yet it starts the new list: from
        // here on the older removal is no longer the last one.
        r::removeOne(addFile("gone.tmp"), r::RemovalPolicy::forGood(), log, noneInUse, &undo);
        EXPECT_TRUE(undo.started());
        const r::StepResult step = r::removeOne(addFile("kept.tmp"), r::RemovalPolicy::trash(), log, noneInUse, &undo);
        ASSERT_EQ(step.outcome, StepOutcome::Trashed);
    }
    const std::vector<vv::platform::TrashedFile> listed = r::readLastRemoval(list);
    // One entry out of three candidates: the older removal was replaced, gone.tmp was deleted for
    // good, and kept.tmp alone is in the Trash.
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].original, dir / "kept.tmp");
}

}  // namespace
