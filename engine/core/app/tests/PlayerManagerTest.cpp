/*
 * Checks the player manager: reading the player list file "PlayerManager.xml" under
 * storage/UserData, dropping bad entries and rewriting the file only then, creating, activating,
 * finding and removing players, and rolling back when a save fails. Events reach registered sinks
 * and info lines reach the log, and the Timeline class records both in one list so their order can
 * be checked. The fixture redirects the home variables and storage to a temporary folder before
 * the manager singleton is first made; Reopen resets all singletons and sets the storage location
 * again, so the next manager reads the list afresh. Other cases cover a damaged list kept aside, a
 * storage move and the compression setting.
 */
#include "engine/core/app/PlayerManager.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/app/GuidFactory.h"
#include "engine/core/app/PlayerDataFile.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/Exception.h"
#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/Hook.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/core/io/XmlFactory.h"

namespace kol {
namespace {

using ::testing::ElementsAre;
using testing::ReadFileText;
using testing::ThrownMessage;
using testing::WriteFileText;

namespace fs = std::filesystem;

// Upper-case ids; a lower-case copy of kBobId as the active id still selects Bob, so id comparison
// ignores case.
constexpr const char* kAnnaId = "11111111-2222-3333-4444-555555555555";
constexpr const char* kBobId = "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE";
constexpr const char* kZeroId = "00000000-0000-0000-0000-000000000000";

std::string PlayerEntry(const std::string& id, const std::string& name) {
    return "<Player><Id>" + id + "</Id><Name>" + name + "</Name></Player>";
}

// Builds a list file text, so each case can check that an undamaged file is left byte for byte as
// it was.
std::string ListFile(const std::string& players, const std::string& active) {
    return "<?xml version=\"1.0\" ?>\n<PlayerManager><Players>" + players + "</Players><ActivePlayer>" +
           active + "</ActivePlayer></PlayerManager>\n";
}

std::string IdText(const Player& player) {
    return GuidFactory::GetInstance()->GuidToString(player.GetId());
}

std::vector<std::string> Names(const PlayerManager& manager) {
    std::vector<std::string> names;
    for (const RefCounterPtr<Player>& player : manager.GetPlayers()) {
        names.push_back(player->GetName());
    }
    return names;
}

// The information lines of the engine's log and the manager's events, in the
// order they happened.
class Timeline : public LogBackend, public PlayerManagerEventSink {
public:
    // Keeps only info lines, so exception and other entries do not disturb the order checks.
    void WriteEntry(const std::string& /*channel*/, int severity, std::string_view message) override {
        if (severity == LogSeverityInfo) {
            entries.push_back("log: " + std::string(message));
        }
    }
    // Event handlers read the manager's state, so each entry shows what the manager holds at the
    // moment the event fires.
    void OnPlayersReloaded(PlayerManager& manager) override {
        entries.push_back("reloaded, active " + manager.GetActivePlayer()->GetName());
    }
    void OnActivePlayerChanged(PlayerManager& manager, const RefCounterPtr<Player>& previous) override {
        entries.push_back("active changed from " + previous->GetName() + " to " +
                          manager.GetActivePlayer()->GetName());
    }
    void OnPlayerCreated(PlayerManager& /*manager*/, const RefCounterPtr<Player>& player) override {
        entries.push_back("created " + player->GetName());
    }
    void OnPlayerRemoved(PlayerManager& /*manager*/, const RefCounterPtr<Player>& player) override {
        entries.push_back("removed " + player->GetName());
    }

    std::vector<std::string> entries;

private:
    // The hook installs this object as the log backend for the Timeline's lifetime.
    ScopedHook<LogBackend> installation_{GetLogBackendHook(), *this};
};

class PlayerManagerTest : public ::testing::Test {
protected:
    // Nothing here makes the manager; the first call to Manager() does, after storage points at
    // the temporary folder.
    PlayerManagerTest() {
        environment.Set("HOME", folder.Path().c_str());
        environment.Set("XDG_DATA_HOME", folder.File("data").c_str());
        ApplicationDataStorage::GetInstance()->SetLocation(folder.File("storage"));
    }
    ~PlayerManagerTest() override { ResetFrameworkSingletons(); }

    std::string ListPath() const { return folder.File("storage/UserData/PlayerManager.xml"); }

    void WriteList(const std::string& content) const {
        fs::create_directories(folder.File("storage/UserData"));
        WriteFileText(ListPath(), content);
    }

    static PlayerManager& Manager() { return *PlayerManager::GetInstance(); }

    // A new manager that reads the list file afresh.
    PlayerManager& Reopen() const {
        ResetFrameworkSingletons();
        // The reset leaves a new storage singleton, so its location is set again before the new
        // manager is made and reads the same folder.
        ApplicationDataStorage::GetInstance()->SetLocation(folder.File("storage"));
        return Manager();
    }

    testing::TemporaryFolder folder;
    testing::ScopedEnvironment environment;
};

TEST_F(PlayerManagerTest, WithoutAListFileOnlyTheDefaultPlayerExistsAndNothingIsWritten) {
    testing::CapturingLogBackend log;
    PlayerManager& manager = Manager();

    EXPECT_TRUE(manager.GetPlayers().empty());
    EXPECT_EQ(manager.GetActivePlayer(), manager.GetDefaultPlayer());
    EXPECT_EQ(manager.GetDefaultPlayer()->GetName(), "Default");
    EXPECT_TRUE(manager.GetDefaultPlayer()->GetId().IsNull());
    EXPECT_FALSE(manager.IsPlayerListDamaged());
    EXPECT_FALSE(manager.GetPlayerDataCompression());
    EXPECT_EQ(manager.GetHighestPlayerCount(), 0);
    EXPECT_EQ(manager.GetUserDataFolder(), folder.File("storage/UserData"));
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries().back().message, std::string("Active player: Default Id: ") + kZeroId);
    // Without a list file the manager creates nothing, not even the UserData folder.
    EXPECT_FALSE(fs::exists(folder.File("storage/UserData")));
}

// Each case writes a list, reopens the manager and checks the loaded names, the active player, the
// damage flag and whether the file was rewritten.
TEST_F(PlayerManagerTest, LoadingKeepsGoodEntriesAndRewritesTheFileOnlyForBadOnes) {
    struct Case {
        const char* label;
        std::string file;
        std::vector<std::string> names;
        std::string active;
        bool damaged;
    };
    const std::string anna = PlayerEntry(kAnnaId, "Anna");
    const std::string bob = PlayerEntry(kBobId, "Bob");
    // Unknown or default active ids fall back to the first listed player, or to Default if the
    // list is empty. A repeated id is dropped and a padded name trimmed, without marking damage. A
    // zero or braced id and a missing or blank name drop the entry and mark the list damaged.
    const Case cases[] = {
        {"active names the second", ListFile(anna + bob, kBobId), {"Anna", "Bob"}, "Bob", false},
        {"active in lower case",
         ListFile(anna + bob, "aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee"),
         {"Anna", "Bob"},
         "Bob",
         false},
        {"active names nobody",
         ListFile(anna + bob, "99999999-2222-3333-4444-555555555555"),
         {"Anna", "Bob"},
         "Anna",
         false},
        {"active is the default player", ListFile(anna, kZeroId), {"Anna"}, "Anna", false},
        {"no players", ListFile("", kBobId), {}, "Default", false},
        {"no list element",
         "<PlayerManager><ActivePlayer>x</ActivePlayer></PlayerManager>",
         {},
         "Default",
         false},
        {"same id twice", ListFile(anna + PlayerEntry(kAnnaId, "Anne"), kAnnaId), {"Anna"}, "Anna", false},
        {"other elements and blanks",
         ListFile("<Note/>" + PlayerEntry(kBobId, "  Bob "), kBobId),
         {"Bob"},
         "Bob",
         false},
        {"all-zero id", ListFile(PlayerEntry(kZeroId, "Zed") + anna, kAnnaId), {"Anna"}, "Anna", true},
        {"id in braces",
         ListFile(PlayerEntry("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}", "Zed") + anna, kAnnaId),
         {"Anna"},
         "Anna",
         true},
        {"no name",
         ListFile(anna + "<Player><Id>" + kBobId + "</Id></Player>", kBobId),
         {"Anna"},
         "Anna",
         true},
        {"blank name", ListFile(anna + PlayerEntry(kBobId, "   "), kAnnaId), {"Anna"}, "Anna", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteList(c.file);
        testing::CapturingLogBackend log;
        PlayerManager& manager = Reopen();

        EXPECT_EQ(Names(manager), c.names);
        EXPECT_EQ(manager.GetActivePlayer()->GetName(), c.active);
        EXPECT_EQ(manager.IsPlayerListDamaged(), c.damaged);
        // Right after loading, the highest count equals the number of players kept.
        EXPECT_EQ(manager.GetHighestPlayerCount(), static_cast<int>(c.names.size()));
        EXPECT_EQ(log.Entries().back().message,
                  "Active player: " + c.active + " Id: " + IdText(*manager.GetActivePlayer()));
        // An undamaged list is never rewritten, so its text stays exactly as written.
        if (!c.damaged) {
            EXPECT_EQ(ReadFileText(ListPath()), c.file);
            continue;
        }
        // A damaged list is rewritten with only the kept entries and the id of the chosen active
        // player.
        const RefCounterPtr<XmlNode> saved = XmlFactory::LoadFromFile(ListPath());
        RefCounterPtr<XmlNode> list;
        ASSERT_TRUE(saved->FindChild("Players", list));
        EXPECT_EQ(CountXmlChildElements(list->GetElement(), false), static_cast<int>(c.names.size()));
        EXPECT_EQ(saved->GetString("ActivePlayer"), IdText(*manager.GetActivePlayer()));
    }
}

TEST_F(PlayerManagerTest, CreatedPlayersAreSavedButNotActivated) {
    Timeline timeline;
    PlayerManager& manager = Manager();
    manager.AddSink(&timeline);
    // Drops anything recorded while subscribing, so only the two creations are checked.
    timeline.entries.clear();

    // Outer spaces are trimmed from the stored name.
    const RefCounterPtr<Player> anna = manager.CreatePlayer("  Anna  ");
    const RefCounterPtr<Player> bob = manager.CreatePlayer("Bob");
    manager.RemoveSink(&timeline);

    EXPECT_EQ(anna->GetName(), "Anna");
    EXPECT_FALSE(anna->GetId().IsNull());
    EXPECT_NE(anna->GetId(), bob->GetId());
    EXPECT_EQ(manager.GetActivePlayer(), manager.GetDefaultPlayer());
    EXPECT_EQ(manager.GetHighestPlayerCount(), 2);
    // For each player the log line comes before the event.
    EXPECT_THAT(timeline.entries,
                ElementsAre("log: New player created. Name: Anna Id: " + IdText(*anna), "created Anna",
                            "log: New player created. Name: Bob Id: " + IdText(*bob), "created Bob"));

    const RefCounterPtr<XmlNode> saved = XmlFactory::LoadFromFile(ListPath());
    EXPECT_EQ(saved->GetName(), "PlayerManager");
    RefCounterPtr<XmlNode> list;
    ASSERT_TRUE(saved->FindChild("Players", list));
    const RefCounterPtr<XmlNode> first = list->GetFirstChildElement();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetName(), "Player");
    EXPECT_EQ(first->GetString("Id"), IdText(*anna));
    EXPECT_EQ(first->GetString("Name"), "Anna");
    // Creating a player saves the list but leaves the active player as it was, so the saved active
    // id is still the default player's.
    EXPECT_EQ(saved->GetString("ActivePlayer"), kZeroId);

    PlayerManager& reopened = Reopen();
    EXPECT_EQ(Names(reopened), (std::vector<std::string>{"Anna", "Bob"}));
    EXPECT_EQ(reopened.GetPlayers()[0]->GetId(), anna->GetId());
    EXPECT_EQ(reopened.GetPlayers()[1]->GetId(), bob->GetId());
}

// Inner spaces and tabs survive a save and reload; only the outer ones are trimmed.
TEST_F(PlayerManagerTest, NamesKeepTheirInnerSpacesThroughARestart) {
    Manager().CreatePlayer("Anna  Lee");
    Manager().CreatePlayer("B \t  C");
    EXPECT_EQ(Names(Reopen()), (std::vector<std::string>{"Anna  Lee", "B \t  C"}));
    // A player created after a reload is appended after the loaded ones.
    Reopen().CreatePlayer("Dan");
    EXPECT_EQ(Names(Reopen()), (std::vector<std::string>{"Anna  Lee", "B \t  C", "Dan"}));
}

// Duplicate checks ignore case and include the default player's name, the message quotes the name
// as given before trimming, and a name of only spaces counts as empty.
TEST_F(PlayerManagerTest, NamesAreUniqueRegardlessOfLetterCaseAndNeverEmpty) {
    PlayerManager& manager = Manager();
    manager.CreatePlayer("Anna");
    const std::string duplicate =
        "Error creating new player. Player with specified name already exist. Name = ";
    const std::string empty = "Error creating new player with empty name.";
    struct Case {
        std::string name;
        std::string message;
    };
    const Case cases[] = {
        {"anna", duplicate + "\"anna\"."},
        {" ANNA  ", duplicate + "\" ANNA  \"."},
        {"default", duplicate + "\"default\"."},
        {"   ", empty},
        {"", empty},
    };
    for (const Case& c : cases) {
        testing::CapturingLogBackend log;
        EXPECT_EQ(ThrownMessage([&] { manager.CreatePlayer(c.name); }), c.message) << c.name;
        // Each rejected name logs exactly one exception entry and changes neither the list nor the
        // highest count.
        ASSERT_EQ(log.Entries().size(), 1u) << c.name;
        EXPECT_EQ(log.Entries()[0].severity, LogSeverityException);
    }
    EXPECT_EQ(Names(manager), std::vector<std::string>{"Anna"});
    EXPECT_EQ(manager.GetHighestPlayerCount(), 1);
}

// With Default active, the new player copies Default's flag.
TEST_F(PlayerManagerTest, ANewPlayerTakesTheLeftHandedFlagOnlyFromAnActiveDefaultPlayer) {
    PlayerManager& manager = Manager();
    manager.GetDefaultPlayer()->SetLeftHanded(true);
    const RefCounterPtr<Player> anna = manager.CreatePlayer("Anna");
    EXPECT_TRUE(anna->IsLeftHanded());

    // With Anna active, Bob is created without the flag.
    manager.SetActivePlayer(anna);
    anna->SetLeftHanded(false);
    EXPECT_FALSE(manager.CreatePlayer("Bob")->IsLeftHanded());
}

TEST_F(PlayerManagerTest, ActivatingAPlayerSavesTheChoiceAndNamesThePreviousOne) {
    PlayerManager& manager = Manager();
    const RefCounterPtr<Player> anna = manager.CreatePlayer("Anna");
    const RefCounterPtr<Player> bob = manager.CreatePlayer("Bob");
    Timeline timeline;
    manager.AddSink(&timeline);

    manager.SetActivePlayer(bob);
    // Activating the player that is already active logs nothing and fires no event.
    manager.SetActivePlayer(bob);
    manager.RemoveSink(&timeline);

    EXPECT_THAT(timeline.entries, ElementsAre("log: Active player changed. Name: Bob Id: " + IdText(*bob),
                                              "active changed from Default to Bob"));
    // The choice is written to the list at once and is still in force after a reopen.
    EXPECT_EQ(XmlFactory::LoadFromFile(ListPath())->GetString("ActivePlayer"), IdText(*bob));
    EXPECT_EQ(Reopen().GetActivePlayer()->GetName(), "Bob");
}

TEST_F(PlayerManagerTest, OnlyTheDefaultOrAListedPlayerCanBeActivated) {
    PlayerManager& manager = Manager();
    const RefCounterPtr<Player> anna = manager.CreatePlayer("Anna");
    // Same id and name, but a different object; the manager rejects it, so it checks object
    // identity, not only the id.
    const RefCounterPtr<Player> stranger = MakeRef<Player>(anna->GetId(), "Anna");
    EXPECT_EQ(ThrownMessage([&] { manager.SetActivePlayer(stranger); }),
              "Invalid argument. Function PlayerManager::SetActivePlayer.");
    EXPECT_EQ(ThrownMessage([&] { manager.SetActivePlayer(nullptr); }),
              "Invalid argument. Function PlayerManager::SetActivePlayer.");
    EXPECT_EQ(manager.GetActivePlayer(), manager.GetDefaultPlayer());
}

// A folder in place of the list file makes every save fail; what the failed
// save began is undone, so the same steps work once saving works again.
TEST_F(PlayerManagerTest, AFailedSaveUndoesTheCreationAndTheActivation) {
    PlayerManager& manager = Manager();
    const RefCounterPtr<Player> anna = manager.CreatePlayer("Anna");
    fs::remove(ListPath());
    // A non-empty folder now sits at the list file's path, so the list cannot be written there.
    fs::create_directories(ListPath() + "/blocker");
    Timeline timeline;
    {
        // The subscription removes the sink when it goes out of scope.
        const EventSubscription subscription(manager, &timeline);
        EXPECT_THROW(manager.CreatePlayer("Bob"), Exception);
        EXPECT_THROW(manager.SetActivePlayer(anna), Exception);
    }

    EXPECT_EQ(Names(manager), std::vector<std::string>{"Anna"});
    EXPECT_EQ(manager.GetActivePlayer(), manager.GetDefaultPlayer());
    EXPECT_EQ(manager.GetHighestPlayerCount(), 1);
    // Only log lines were recorded, so neither failed step fired an event, and nothing mentions
    // Bob or an active player change.
    for (const std::string& entry : timeline.entries) {
        EXPECT_EQ(entry.rfind("log: ", 0), 0u) << entry;
        EXPECT_EQ(entry.find("Bob"), std::string::npos) << entry;
        EXPECT_EQ(entry.find("Active player changed"), std::string::npos) << entry;
    }

    // With the folder gone, the same creation and activation succeed and persist across a reopen.
    fs::remove_all(ListPath());
    manager.SetActivePlayer(manager.CreatePlayer("Bob"));
    PlayerManager& reopened = Reopen();
    EXPECT_EQ(Names(reopened), (std::vector<std::string>{"Anna", "Bob"}));
    EXPECT_EQ(reopened.GetActivePlayer()->GetName(), "Bob");
}

TEST_F(PlayerManagerTest, RemovingTheActivePlayerSwitchesToTheDefaultPlayerFirst) {
    PlayerManager& manager = Manager();
    const RefCounterPtr<Player> anna = manager.CreatePlayer("Anna");
    const RefCounterPtr<Player> bob = manager.CreatePlayer("Bob");
    manager.SetActivePlayer(anna);
    for (const RefCounterPtr<Player>& player : {anna, bob}) {
        const RefCounterPtr<XmlNode> save = XmlFactory::CreateDocument("save");
        SavePlayerData(*player, *save, "save");
    }
    Timeline timeline;
    manager.AddSink(&timeline);

    // Anna is the active player, so the manager first switches to Default, with its log line and
    // event, before the removal is logged and announced.
    manager.RemovePlayer(manager.GetPlayers()[0]);
    manager.RemoveSink(&timeline);

    EXPECT_THAT(timeline.entries,
                ElementsAre(std::string("log: Active player changed. Name: Default Id: ") + kZeroId,
                            "active changed from Anna to Default",
                            "log: Player removed. Name: Anna Id: " + IdText(*anna), "removed Anna"));
    EXPECT_EQ(Names(manager), std::vector<std::string>{"Bob"});
    EXPECT_EQ(manager.GetActivePlayer(), manager.GetDefaultPlayer());
    // The highest count stays at 2 after the removal; removing does not lower it.
    EXPECT_EQ(manager.GetHighestPlayerCount(), 2);
    // The removed player's whole data folder is deleted; the other player's files stay.
    EXPECT_FALSE(fs::exists(GetPlayerFolderPath(*anna)));
    EXPECT_TRUE(fs::exists(GetPlayerDataFilePath("save", *bob)));
    EXPECT_EQ(Names(Reopen()), std::vector<std::string>{"Bob"});
}

TEST_F(PlayerManagerTest, TheDefaultAndUnlistedPlayersAreNotRemoved) {
    PlayerManager& manager = Manager();
    const RefCounterPtr<Player> anna = manager.CreatePlayer("Anna");
    SavePlayerData(*anna, *XmlFactory::CreateDocument("save"), "save");
    const std::string listBefore = ReadFileText(ListPath());

    // The default player can never be removed; its check has its own message.
    EXPECT_EQ(ThrownMessage([&] { manager.RemovePlayer(manager.GetDefaultPlayer()); }),
              "Error removing player. Default player can not be removed.");
    // Same id as Anna but not the listed object, so it is rejected like null.
    const RefCounterPtr<Player> twin = MakeRef<Player>(anna->GetId(), "Anna");
    EXPECT_EQ(ThrownMessage([&] { manager.RemovePlayer(twin); }),
              "Invalid argument. Function PlayerManager::RemovePlayer.");
    EXPECT_EQ(ThrownMessage([&] { manager.RemovePlayer(nullptr); }),
              "Invalid argument. Function PlayerManager::RemovePlayer.");

    EXPECT_EQ(Names(manager), std::vector<std::string>{"Anna"});
    EXPECT_TRUE(fs::exists(GetPlayerDataFilePath("save", *anna)));
    // No failed removal touched the list file or Anna's data.
    EXPECT_EQ(ReadFileText(ListPath()), listBefore);
}

TEST_F(PlayerManagerTest, FindPlayerMatchesIdOrNameListedPlayersFirst) {
    PlayerManager& manager = Manager();
    const RefCounterPtr<Player> anna = manager.CreatePlayer("Anna");
    const RefCounterPtr<Player> bob = manager.CreatePlayer("Bob");
    const RefCounterPtr<Player> none;
    struct Case {
        const char* label;
        std::optional<std::string> name;
        std::optional<Guid> id;
        RefCounterPtr<Player> expected;
    };
    // Names match without regard to case but are not trimmed. Default matches by its name or by
    // the null id. When the name fits Bob and the id fits Anna, Anna is returned because she comes
    // first in the list. With neither name nor id given the call finds nothing.
    const Case cases[] = {
        {"name in other case", "bOB", std::nullopt, bob},
        {"id", std::nullopt, anna->GetId(), anna},
        {"default by name", "DEFAULT", std::nullopt, manager.GetDefaultPlayer()},
        {"default by zero id", std::nullopt, Guid(), manager.GetDefaultPlayer()},
        {"either matches, list order wins", "Bob", anna->GetId(), anna},
        {"name not trimmed", " Bob", std::nullopt, none},
        {"unknown id", std::nullopt, Guid{1, 2, 3, {}}, none},
        {"nothing asked", std::nullopt, std::nullopt, none},
    };
    for (const Case& c : cases) {
        // out starts empty; the return value must match whether a player was expected.
        RefCounterPtr<Player> out = none;
        EXPECT_EQ(manager.FindPlayer(c.name, c.id, out), bool(c.expected)) << c.label;
        EXPECT_EQ(out, c.expected) << c.label;
    }
}

// A list that fails to parse marks the manager damaged, loads no players and is left in place
// until the next save.
TEST_F(PlayerManagerTest, AnUnreadableListIsKeptAsideBeforeANewOneIsSaved) {
    const std::string broken = "<PlayerManager><Players>" + PlayerEntry(kAnnaId, "Anna");
    WriteList(broken);
    PlayerManager& manager = Manager();
    EXPECT_TRUE(manager.IsPlayerListDamaged());
    EXPECT_TRUE(manager.GetPlayers().empty());
    // Loading alone never overwrites the damaged file.
    EXPECT_EQ(ReadFileText(ListPath()), broken);

    manager.CreatePlayer("Bob");
    // The first save moves the unreadable list aside to ".damaged" before writing the new one.
    EXPECT_EQ(ReadFileText(ListPath() + ".damaged"), broken);
    EXPECT_EQ(Names(Reopen()), std::vector<std::string>{"Bob"});

    const std::string garbage = "not a list";
    WriteList(garbage);
    // A second unreadable list goes to ".2.damaged", so the earlier copy is not overwritten.
    Reopen().CreatePlayer("Carl");
    EXPECT_EQ(ReadFileText(ListPath() + ".damaged"), broken);
    // Each reopen reads only the newly written list, so the players of the set-aside files do not
    // return.
    EXPECT_EQ(ReadFileText(folder.File("storage/UserData/PlayerManager.xml.2.damaged")), garbage);
    EXPECT_EQ(Names(Reopen()), std::vector<std::string>{"Carl"});
}

TEST_F(PlayerManagerTest, AMovedStorageReloadsTheListAndTellsTheListeners) {
    PlayerManager& manager = Manager();
    manager.CreatePlayer("Anna");
    const std::string moved = folder.File("moved");
    fs::create_directories(moved + "/UserData");
    WriteFileText(moved + "/UserData/PlayerManager.xml", ListFile(PlayerEntry(kBobId, "Bob"), kBobId));
    Timeline timeline;
    manager.AddSink(&timeline);

    // Changing the storage location makes the manager reload the list found in the new place.
    ApplicationDataStorage::GetInstance()->SetLocation(moved);
    manager.RemoveSink(&timeline);

    EXPECT_EQ(Names(manager), std::vector<std::string>{"Bob"});
    EXPECT_EQ(manager.GetUserDataFolder(), moved + "/UserData");
    // The reload event, already showing Bob as active, comes before the log line about the changed
    // location.
    EXPECT_THAT(timeline.entries, ElementsAre("reloaded, active Bob",
                                              "log: Application data storage location changed: " + moved));
}

// Each call to the setter logs one line, with the new value as 1 or 0.
TEST_F(PlayerManagerTest, CompressionSettingIsLogged) {
    PlayerManager& manager = Manager();
    testing::CapturingLogBackend log;
    manager.SetPlayerDataCompression(true);
    EXPECT_TRUE(manager.GetPlayerDataCompression());
    manager.SetPlayerDataCompression(false);
    EXPECT_FALSE(manager.GetPlayerDataCompression());
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].message, "Player data compression changed: 1");
    EXPECT_EQ(log.Entries()[1].message, "Player data compression changed: 0");
}

}  // namespace
}  // namespace kol
