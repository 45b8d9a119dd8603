// Saving the progress into the player's rotating slots and loading it back.
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/testing/CapturingLogBackend.h"
#include "game/state/SaveSlots.h"
#include "game/state/tests/ProfileFixture.h"
#include "host/system/testing/ChildProcess.h"

namespace Ombrion {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr const char* kActual = "save_actual";
constexpr const char* kOlder = "save_older";
constexpr const char* kOldest = "save_oldest";
constexpr const char* kNew = "save_new";

class SavedProgressTest : public testing::ProfileFixture {
protected:
    // The game times saved in the three slots, newest first; -1 for a missing slot.
    std::vector<float> SlotTimes() const {
        std::vector<float> times;
        for (const std::string& slot : SaveSlots::GetSlotNames()) {
            times.push_back(SlotExists(slot) ? SavedGameTime(slot) : -1.0f);
        }
        return times;
    }

    // The game time a fresh game state loads from the player's slots.
    float LoadedGameTime() {
        const kol::RefCounterPtr<GameState> loaded = testing::MakeTestGameState(tuning);
        loaded->LoadFromProfile();
        return loaded->GetGameTime();
    }

    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(kol::GetPlayerFolderPath(*player))) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(SavedProgressTest, ThreeSavesFillTheSlotsAndTheFourthDropsTheOldest) {
    SaveAt(1.0f);
    EXPECT_EQ(SlotTimes(), (std::vector<float>{1.0f, -1.0f, -1.0f}));
    SaveAt(2.0f);
    SaveAt(3.0f);
    EXPECT_EQ(SlotTimes(), (std::vector<float>{3.0f, 2.0f, 1.0f}));
    SaveAt(4.0f);
    EXPECT_EQ(SlotTimes(), (std::vector<float>{4.0f, 3.0f, 2.0f}));
    EXPECT_EQ(FolderNames(),
              (std::vector<std::string>{"save_actual.dat", "save_older.dat", "save_oldest.dat"}));
    EXPECT_EQ(state->GetLastSavedGameTime(), 4.0f);
    EXPECT_EQ(LoadedGameTime(), 4.0f);
}

TEST_F(SavedProgressTest, TheNewestSlotThatReadsIsLoaded) {
    const struct {
        std::vector<const char*> damaged;
        float loaded;
    } cases[] = {
        {{}, 3.0f},
        {{kActual}, 2.0f},
        {{kActual, kOlder}, 1.0f},
    };
    for (const auto& c : cases) {
        for (const float time : {1.0f, 2.0f, 3.0f}) {
            SaveAt(time);
        }
        for (const char* slot : c.damaged) {
            WriteSlot(slot, "<GameState><GameTime>");
        }
        EXPECT_EQ(LoadedGameTime(), c.loaded) << c.damaged.size() << " damaged";
    }
}

TEST_F(SavedProgressTest, WhenNoSlotReadsTheStateIsResetTheErrorReportedAndTheSlotsKept) {
    SaveAt(1.0f);
    SaveAt(2.0f);
    const std::vector<std::string> damaged = {"<GameState>", "not xml",
                                              "<GameState><Adventure/></GameState>"};
    for (size_t i = 0; i < damaged.size(); ++i) {
        WriteSlot(SaveSlots::GetSlotNames()[i], damaged[i]);
    }
    state->SetProperty("TutorialChecked", "true");

    EXPECT_THROW(state->LoadFromProfile(), kol::Exception);
    EXPECT_EQ(state->GetGameTime(), 0.0f);
    EXPECT_EQ(state->GetProperty("TutorialChecked"), "");

    // The next save would rotate the damaged slots out: each is kept beside them first.
    SaveAt(5.0f);
    for (size_t i = 0; i < damaged.size(); ++i) {
        const std::string& slot = SaveSlots::GetSlotNames()[i];
        EXPECT_EQ(kol::testing::ReadFileText(SaveSlots::GetDamagedCopyPath(*player, slot)), damaged[i])
            << slot;
    }
    EXPECT_EQ(LoadedGameTime(), 5.0f);

    // A later damaged slot replaces the copy of the same slot; one copy per slot.
    SaveAt(6.0f);
    SaveAt(7.0f);
    WriteSlot(kActual, "<broken/>");
    EXPECT_NO_THROW(state->LoadFromProfile());
    EXPECT_EQ(state->GetGameTime(), 6.0f);
    SaveAt(8.0f);
    EXPECT_EQ(kol::testing::ReadFileText(SaveSlots::GetDamagedCopyPath(*player, kActual)), "<broken/>");
    EXPECT_EQ(FolderNames().size(), 6u);
}

// Runs the action in a child as a user without root's right to open any file,
// owner of the folder's content; answers the child's exit code, or -1 when
// it did not exit or could not leave root.
int RunAsPlainUser(const fs::path& folder, const std::function<int()>& action) {
    constexpr uid_t kNobody = 65534;
    constexpr int kCannotLeaveRoot = 100;
    const int status = host::system::testing::RunInChild([&] {
        if (geteuid() == 0) {
            std::error_code error;
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, error)) {
                if (lchown(entry.path().c_str(), kNobody, kNobody) != 0) {
                    return kCannotLeaveRoot;
                }
            }
            if (error || chown(folder.c_str(), kNobody, kNobody) != 0 || setgroups(0, nullptr) != 0 ||
                setgid(kNobody) != 0 || setuid(kNobody) != 0) {
                return kCannotLeaveRoot;
            }
        }
        return action();
    });
    return WIFEXITED(status) && WEXITSTATUS(status) != kCannotLeaveRoot ? WEXITSTATUS(status) : -1;
}

// A newest slot the game cannot open at all, neither to load nor to copy it
// aside: a file without read permission, or a folder in its place.
TEST_F(SavedProgressTest, ASlotThatCannotBeOpenedBlocksNeitherTheStartNorTheSaves) {
    const struct {
        const char* name;
        std::function<void(const std::string& path)> damage;
    } cases[] = {
        {"without read permission", [](const std::string& path) { fs::permissions(path, fs::perms::none); }},
        {"a folder",
         [](const std::string& path) {
             fs::remove(path);
             fs::create_directories(fs::path(path) / "inside");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(kol::GetPlayerFolderPath(*player));
        state = testing::MakeTestGameState(tuning);
        for (const float time : {1.0f, 2.0f, 3.0f}) {
            SaveAt(time);
        }
        c.damage(SlotPath(kActual));

        // The child is the next start: it loads, plays on and saves.
        enum Outcome { kDone, kNewestGoodNotLoaded, kNotSaved, kNotLogged };
        const int outcome = RunAsPlainUser(folder.Path(), [&] {
            const kol::RefCounterPtr<GameState> started = testing::MakeTestGameState(tuning);
            kol::testing::CapturingLogBackend log;
            try {
                started->LoadFromProfile();
            } catch (...) {
                return kNewestGoodNotLoaded;
            }
            if (started->GetGameTime() != 2.0f) {
                return kNewestGoodNotLoaded;
            }
            started->AddGameTime(2.0f);
            if (!started->SaveToProfile()) {
                return kNotSaved;
            }
            const std::vector<kol::testing::CapturingLogBackend::Entry> entries = log.Entries();
            const bool logged = std::any_of(entries.begin(), entries.end(), [](const auto& entry) {
                return entry.message.find("Cannot keep a copy") != std::string::npos;
            });
            return logged ? kDone : kNotLogged;
        });
        EXPECT_EQ(outcome, kDone) << "1: the newest good slot was not loaded, 2: not saved, 3: no log line";
        EXPECT_EQ(LoadedGameTime(), 4.0f);

        // The damaged slot is kept aside and never stands in a later save's way.
        EXPECT_TRUE(fs::exists(SaveSlots::GetDamagedCopyPath(*player, kActual)));
        for (const float time : {5.0f, 6.0f, 7.0f}) {
            SaveAt(time);
        }
        EXPECT_EQ(SlotTimes(), (std::vector<float>{7.0f, 6.0f, 5.0f}));
    }
}

// A folder in place of an older slot, which the start never tries to read.
TEST_F(SavedProgressTest, AFolderInTheOldestSlotDoesNotBlockTheRotation) {
    SaveAt(1.0f);
    SaveAt(2.0f);
    fs::create_directories(fs::path(SlotPath(kOldest)) / "inside");
    EXPECT_EQ(LoadedGameTime(), 2.0f);

    SaveAt(3.0f);
    SaveAt(4.0f);
    EXPECT_EQ(SlotTimes(), (std::vector<float>{4.0f, 3.0f, 2.0f}));
    EXPECT_TRUE(fs::exists(fs::path(SaveSlots::GetDamagedCopyPath(*player, kOldest)) / "inside"));
}

// A solved level is saved by the level and once more by the game, with
// nothing changed between: the second save must not push an older state out.
TEST_F(SavedProgressTest, ASaveOfTheNewestSlotsStateKeepsThreeDistinctStates) {
    SaveAt(1.0f);
    SaveAt(2.0f);
    ASSERT_TRUE(state->SaveToProfile());
    EXPECT_EQ(SlotTimes(), (std::vector<float>{2.0f, 1.0f, -1.0f}));
    SaveAt(3.0f);
    ASSERT_TRUE(state->SaveToProfile());
    EXPECT_EQ(SlotTimes(), (std::vector<float>{3.0f, 2.0f, 1.0f}));
    EXPECT_FALSE(SlotExists(kNew));
    EXPECT_EQ(LoadedGameTime(), 3.0f);
}

TEST_F(SavedProgressTest, ADamagedSlotIsCopiedOnlyBeforeTheNextSaveOfItsOwnPlayer) {
    WriteSlot(kActual, "<GameState>");
    EXPECT_THROW(state->LoadFromProfile(), kol::Exception);
    EXPECT_FALSE(fs::exists(SaveSlots::GetDamagedCopyPath(*player, kActual)));

    const kol::RefCounterPtr<kol::Player> other = manager.CreatePlayer("Ben");
    manager.SetActivePlayer(other);
    fs::create_directories(kol::GetPlayerFolderPath(*other));
    ASSERT_TRUE(state->SaveToProfile());
    EXPECT_FALSE(fs::exists(SaveSlots::GetDamagedCopyPath(*other, kActual)));
    EXPECT_FALSE(fs::exists(SaveSlots::GetDamagedCopyPath(*player, kActual)));
}

// A development tool's progress beside the player's never replaces the player's slots.
TEST_F(SavedProgressTest, AProgressKeptOutOfTheProfileLeavesTheSlotsAsTheyWere) {
    SaveAt(1.0f);
    SaveAt(2.0f);
    const std::string actual = SlotText(kActual);
    const std::string older = SlotText(kOlder);

    state->KeepOutOfProfile();
    state->AddGameTime(5.0f);
    EXPECT_FALSE(state->SaveToProfile());

    EXPECT_EQ(SlotText(kActual), actual);
    EXPECT_EQ(SlotText(kOlder), older);
    EXPECT_FALSE(SlotExists(kOldest));
    EXPECT_FALSE(SlotExists(kNew));
    EXPECT_EQ(state->GetLastSavedGameTime(), 2.0f);
    EXPECT_EQ(LoadedGameTime(), 2.0f);
}

TEST_F(SavedProgressTest, ASaveThatCannotBeWrittenLeavesEverySlotAsItWasAndSaysSo) {
    SaveAt(1.0f);
    SaveAt(2.0f);
    const std::string actual = SlotText(kActual);
    const std::string older = SlotText(kOlder);
    // A folder where the new slot's file would go: the safe save cannot replace it.
    fs::create_directories(SlotPath(kNew));

    kol::testing::CapturingLogBackend log;
    state->AddGameTime(1.0f);
    EXPECT_FALSE(state->SaveToProfile());

    EXPECT_EQ(SlotText(kActual), actual);
    EXPECT_EQ(SlotText(kOlder), older);
    EXPECT_FALSE(SlotExists(kOldest));
    EXPECT_EQ(state->GetLastSavedGameTime(), 2.0f);
    const std::vector<kol::testing::CapturingLogBackend::Entry> entries = log.Entries();
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const auto& entry) {
        return entry.severity == kol::LogSeverityError &&
               entry.message.find("not saved") != std::string::npos;
    }));
}

TEST_F(SavedProgressTest, ASaveOntoAFullDiskLeavesEverySlotAsItWas) {
    SaveAt(1.0f);
    SaveAt(2.0f);
    const std::string actual = SlotText(kActual);
    const std::string older = SlotText(kOlder);
    for (int i = 0; i < 2000; ++i) {
        state->MarkTutorialShown("howtoplay_padding_" + std::to_string(i));
    }

    // The file size limit makes the disk look full to the child.
    const int status = host::system::testing::RunInChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16 * 1024, 16 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        return state->SaveToProfile() ? 1 : 0;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save reported success";
    EXPECT_EQ(SlotText(kActual), actual);
    EXPECT_EQ(SlotText(kOlder), older);
    EXPECT_FALSE(SlotExists(kOldest));
    EXPECT_EQ(LoadedGameTime(), 2.0f);
}

// The files a save leaves behind when it is cut off after each of its steps:
// the new slot written, then the rotation's steps, then the move into place.
TEST_F(SavedProgressTest, ASaveCutOffAfterAnyStepLoadsTheNewestCompleteSave) {
    const struct {
        const char* step;
        int renames;
    } cases[] = {
        {"new slot written", 0}, {"oldest dropped", 1}, {"older moved", 2}, {"actual moved", 3}, {"done", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        for (const char* slot : {kActual, kOlder, kOldest, kNew}) {
            fs::remove(SlotPath(slot));
        }
        for (const float time : {1.0f, 2.0f, 3.0f}) {
            SaveAt(time);
        }
        state->AddGameTime(1.0f);
        kol::SavePlayerData(*player, *state->SaveToDocument(), kNew);
        const std::vector<std::function<void()>> steps = {
            [&] { kol::DeletePlayerDataFile(*player, kOldest); },
            [&] { kol::RenamePlayerDataFile(*player, kOlder, kOldest); },
            [&] { kol::RenamePlayerDataFile(*player, kActual, kOlder); },
            [&] { kol::RenamePlayerDataFile(*player, kNew, kActual); },
        };
        for (int i = 0; i < c.renames; ++i) {
            steps[static_cast<size_t>(i)]();
        }
        EXPECT_EQ(state->HasSavedProgress(), SaveSlots::Presence::Yes);
        EXPECT_EQ(LoadedGameTime(), 4.0f);

        // The next save finishes what the cut-off one left and keeps the complete saves.
        SaveAt(5.0f);
        EXPECT_FALSE(SlotExists(kNew));
        EXPECT_EQ(SlotTimes()[0], 5.0f);
        EXPECT_EQ(LoadedGameTime(), 5.0f);
    }
}

// The moments of a save at which a child is killed, each told by the files it
// leaves: its temporary file under way, the new slot written, the oldest slot
// dropped, the newest slot moved one older.
using SaveMoment = std::function<bool(const std::string& playerFolder)>;

bool HasFileStartingWith(const std::string& playerFolder, const std::string& prefix) {
    for (const fs::directory_entry& entry : fs::directory_iterator(playerFolder)) {
        if (entry.path().filename().string().starts_with(prefix) && entry.path().extension() == ".tmp") {
            return true;
        }
    }
    return false;
}

const std::vector<SaveMoment>& GetSaveMoments() {
    static const std::vector<SaveMoment> moments = {
        [](const std::string& folder) { return HasFileStartingWith(folder, kNew); },
        [](const std::string& folder) { return fs::exists(fs::path(folder) / "save_new.dat"); },
        [](const std::string& folder) { return !fs::exists(fs::path(folder) / "save_oldest.dat"); },
        [](const std::string& folder) { return !fs::exists(fs::path(folder) / "save_actual.dat"); },
    };
    return moments;
}

TEST_F(SavedProgressTest, AProcessKilledWhileSavingLeavesProgressThatLoads) {
    for (const float time : {1.0f, 2.0f, 3.0f}) {
        SaveAt(time);
    }
    for (int i = 0; i < 4000; ++i) {
        state->MarkStoryShown("story_padding_" + std::to_string(i));
    }
    const std::string playerFolder = kol::GetPlayerFolderPath(*player);

    // Each child saves the next game time and is killed as soon as its save
    // reaches the round's moment; a child that passes the moment between two
    // looks finishes its save, which must load as well.
    float saved = 3.0f;
    int killedDuringSave = 0;
    for (int attempt = 0; attempt < 40; ++attempt) {
        // A killed save leaves its temporary file behind.
        for (const fs::directory_entry& entry : fs::directory_iterator(playerFolder)) {
            if (entry.path().extension() == ".tmp") {
                fs::remove(entry.path());
            }
        }
        const SaveMoment& moment = GetSaveMoments()[static_cast<size_t>(attempt) % GetSaveMoments().size()];
        ASSERT_FALSE(moment(playerFolder)) << "round " << attempt << " begins past its moment";
        state->AddGameTime(1.0f);
        const float time = state->GetGameTime();
        const pid_t child = fork();
        if (child == 0) {
            _exit(state->SaveToProfile() ? 0 : 1);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int status = 0;
        bool exited = false;
        while (!moment(playerFolder) && !exited) {
            exited = waitpid(child, &status, WNOHANG) == child;
            ASSERT_LT(std::chrono::steady_clock::now(), deadline)
                << "the child's save neither went on nor ended";
        }
        if (!exited) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        killedDuringSave += WIFSIGNALED(status) ? 1 : 0;

        const float loaded = LoadedGameTime();
        EXPECT_TRUE(loaded == saved || loaded == time) << "loaded " << loaded << " after saving " << time;
        saved = loaded;
        // The next round saves from what loaded, and with every slot in place.
        state->AddGameTime(saved - state->GetGameTime());
        SaveAt(saved);
    }
    EXPECT_GT(killedDuringSave, 0) << "every child finished its save before it was killed";
}

TEST_F(SavedProgressTest, LoadingADamagedSlotChangesNothing) {
    state->SetProperty("TimedModeChecked", "true");
    state->MarkTutorialShown("howtoplay_swap");
    state->AddGameTime(12.5f);
    SaveAt(12.5f);
    const kol::RefCounterPtr<kol::XmlNode> document = state->SaveToDocument();
    kol::RefCounterPtr<kol::XmlNode> field;
    ASSERT_TRUE(document->FindChild("Tournament/Field", field));
    kol::RefCounterPtr<kol::XmlNode> tournament;
    ASSERT_TRUE(document->FindChild("Tournament", tournament));
    // A later element is damaged: the earlier ones must not have been taken over.
    document->SetFloat("GameTime", 99.0f);
    document->SetString("Properties/Other", "x");
    field->SetString("Width", "0");

    const std::string before = testing::PrintDocument(*state->SaveToDocument());
    EXPECT_THROW(state->LoadFromDocument(*document), kol::Exception);
    EXPECT_EQ(testing::PrintDocument(*state->SaveToDocument()), before);
}

TEST_F(SavedProgressTest, SavedProgressIsYesNoOrCouldNotLook) {
    EXPECT_EQ(state->HasSavedProgress(), SaveSlots::Presence::No);
    SaveAt(1.0f);
    EXPECT_EQ(state->HasSavedProgress(), SaveSlots::Presence::Yes);

    // A folder that loops back on itself cannot be looked into.
    const std::string playerFolder = kol::GetPlayerFolderPath(*player);
    fs::remove_all(playerFolder);
    fs::create_directory_symlink(playerFolder, playerFolder);
    EXPECT_EQ(state->HasSavedProgress(), SaveSlots::Presence::CouldNotLook);
    fs::remove(playerFolder);
}

TEST_F(SavedProgressTest, WithoutAnySlotTheProgressIsReset) {
    state->SetProperty("TutorialChecked", "true");
    state->AddGameTime(3.0f);
    state->LoadFromProfile();
    EXPECT_EQ(state->GetGameTime(), 0.0f);
    EXPECT_EQ(state->GetProperty("TutorialChecked"), "");
}

TEST_F(SavedProgressTest, AnyPlayersNewestSlotAnswersForOneElement) {
    kol::RefCounterPtr<kol::XmlNode> element;
    EXPECT_FALSE(GameState::FindSavedElement("Tournament", element, *player));
    SaveAt(1.0f);
    ASSERT_TRUE(GameState::FindSavedElement("Tournament", element, *player));
    EXPECT_EQ(element->GetName(), "Tournament");
    EXPECT_FALSE(GameState::FindSavedElement("Nothing", element, *player));
    WriteSlot(kActual, "<GameState>");
    EXPECT_FALSE(GameState::FindSavedElement("Tournament", element, *player));
}

}  // namespace
}  // namespace Ombrion
