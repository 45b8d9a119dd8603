/*
 * Checks how the system settings document is read from ProgramData/system.dat in the application
 * data folder and written back. A missing or broken file gives an empty document. A save creates
 * the folder, keeps leading spaces, and goes to wherever the storage points at the time of saving;
 * a failed save is logged and keeps the in-memory values. Each test points the storage at its own
 * temporary folder, and Reload resets every singleton so the document is read from disk again, as
 * in a new run.
 */
#include "engine/core/app/SystemDataStorage.h"

#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/ApplicationDataStorage.h"

namespace kol {
namespace {

namespace fs = std::filesystem;

using ::testing::Contains;
using ::testing::Field;
using ::testing::HasSubstr;
using ::testing::Not;

class SystemDataStorageTest : public ::testing::Test {
protected:
    SystemDataStorageTest() { ApplicationDataStorage::GetInstance()->SetLocation(folder.Path()); }
    // Resetting the singletons keeps the next test from getting this test's document or location.
    ~SystemDataStorageTest() override { ResetFrameworkSingletons(); }

    // A fresh document, as the next run reads it.
    XmlNode& Reload() {
        ResetFrameworkSingletons();
        // The location is set again after the reset, before the settings storage is first asked
        // for its document.
        ApplicationDataStorage::GetInstance()->SetLocation(folder.Path());
        return SystemDataStorage::GetInstance()->GetDocument();
    }

    std::string DocumentPath() const { return folder.File("ProgramData/system.dat"); }

    testing::TemporaryFolder folder;
};

bool IsEmptySystemDocument(const XmlNode& root) {
    // Empty means the document's own root, named system, with no child elements.
    return root.OwnsDocument() && root.GetName() == "system" && root.GetFirstChildElement() == nullptr;
}

TEST_F(SystemDataStorageTest, MissingOrUnreadableFileGivesAnEmptySystemDocument) {
    const auto mentionsTheFile =
        Contains(Field(&testing::CapturingLogBackend::Entry::message, HasSubstr("system.dat")));
    {
        // Every run before the first save: nothing is wrong, and the log says nothing of it.
        testing::CapturingLogBackend log;
        EXPECT_TRUE(IsEmptySystemDocument(Reload()));
        EXPECT_THAT(log.Entries(), Not(mentionsTheFile));
    }
    fs::create_directory(folder.File("ProgramData"));
    // An empty file, an unclosed element and plain text each fall back to the empty document, and
    // each is logged with the file's name.
    for (const char* content : {"", "<system><DXMiddleBufferDisabled>", "not xml at all"}) {
        SCOPED_TRACE(content);
        testing::CapturingLogBackend log;
        testing::WriteFileText(DocumentPath(), content);
        EXPECT_TRUE(IsEmptySystemDocument(Reload()));
        EXPECT_THAT(log.Entries(), mentionsTheFile);
    }
}

TEST_F(SystemDataStorageTest, SaveCreatesTheFolderAndTheNextRunReadsTheValues) {
    SystemDataStorage& storage = *SystemDataStorage::GetInstance();
    storage.GetDocument().SetBool("DXMiddleBufferDisabled", true);
    EXPECT_TRUE(storage.Save());
    EXPECT_TRUE(Reload().GetBool("DXMiddleBufferDisabled", false));
    // The first entry in the newly created folder is the document itself.
    EXPECT_EQ(fs::directory_iterator(folder.File("ProgramData"))->path(), DocumentPath());
}

TEST_F(SystemDataStorageTest, SettingsWrittenWithReferencedSpacesKeepThemThroughSaves) {
    fs::create_directory(folder.File("ProgramData"));
    // &#32; is an XML character reference for a space; three rounds of reading and saving must
    // keep the leading space of " off".
    testing::WriteFileText(DocumentPath(), "<system><Music>&#32;off</Music></system>");
    for (int run = 0; run < 3; ++run) {
        XmlNode& document = Reload();
        EXPECT_EQ(document.GetString("Music"), " off");
        EXPECT_TRUE(SystemDataStorage::GetInstance()->Save());
    }
}

TEST_F(SystemDataStorageTest, SaveGoesWhereTheStorageIsNow) {
    SystemDataStorage& storage = *SystemDataStorage::GetInstance();
    // The location moves after the settings storage exists; the save follows it, and nothing is
    // written under the old folder.
    ApplicationDataStorage::GetInstance()->SetLocation(folder.File("user"));
    storage.GetDocument().SetInt("Answer", 42);
    EXPECT_TRUE(storage.Save());
    EXPECT_THAT(testing::ReadFileText(folder.File("user/ProgramData/system.dat")),
                HasSubstr("<Answer>42</Answer>"));
    EXPECT_FALSE(fs::exists(DocumentPath()));
}

TEST_F(SystemDataStorageTest, FailedSaveIsLoggedAndLeavesNoFile) {
    testing::CapturingLogBackend log;
    SystemDataStorage& storage = *SystemDataStorage::GetInstance();
    storage.GetDocument().SetInt("Answer", 42);

    // The folder's name is taken by a file.
    testing::WriteFileText(folder.File("ProgramData"), "");
    // Save reports the failure with false, and the log names the blocking path.
    EXPECT_FALSE(storage.Save());
    EXPECT_THAT(log.Entries(), Contains(Field(&testing::CapturingLogBackend::Entry::message,
                                              HasSubstr(folder.File("ProgramData")))));

    // The file's name is taken by a folder.
    fs::remove(folder.File("ProgramData"));
    // A folder with content, under the document's own name, makes writing the file fail.
    fs::create_directories(DocumentPath() + "/inside");
    EXPECT_FALSE(storage.Save());
    EXPECT_THAT(log.Entries(), Contains(Field(&testing::CapturingLogBackend::Entry::message,
                                              HasSubstr("Error saving file \"" + DocumentPath() + "\""))));
    // The failed save leaves only the blocking folder, and the value stays in memory for a later
    // attempt.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.File("ProgramData")), {}), 1);
    EXPECT_EQ(storage.GetDocument().GetInt("Answer", 0), 42);
}

}  // namespace
}  // namespace kol
