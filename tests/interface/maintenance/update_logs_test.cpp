// The update logs written at initialisation and handed out through properties.
#include "interface/maintenance/update_logs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "interface/maintenance/data_folder.h"
#include "interface/quvax.h"
#include "lensdata/store/store_paths.h"
#include "resources/catalogue.h"
#include "tests/support/data_root.h"
#include "tests/support/lens_records.h"
#include "tests/support/program_module.h"
#include "lensdata/store/store_file.h"

namespace {

namespace names = quvax::catalogue;

using quvax::testing::MakeLens;


// A store file of its minimum size (smaller ones would be wiped): the lenses,
// then records of a category that no log lists, the same in both files.
std::vector<std::uint8_t> Store(LensRecordList records) {
  for (std::uint32_t i = 0; records.size() * 112 + 16 < 30000; ++i) {
    records.push_back(MakeLens(0xF000 + i, 10, 10, "Filler", 0x20, 0, 1));
  }
  return quvax::store::MakeLensStore(records);
}

class UpdateLogs : public ::testing::Test {
 protected:
  // An '.LDT' reference needs the built-in master data: this program's resource.
  void SetUp() override {
    quvax::testing::UseProgramAsLibraryModule();
    QuvaxTerminate();
  }
  void TearDown() override { QuvaxTerminate(); }
  void Initialize(const LensRecordList& old_list, const LensRecordList& new_list) {
    root_.Write(kLensDictionaryBackupPath, Store(old_list));
    root_.Write(kLensDictionaryStorePath, Store(new_list));
    ASSERT_EQ(QuvaxInitialize(), QUVAX_OK);
  }
  std::string Log(const char* name) const { return root_.Read(UpdateLogPath(name)); }
  quvax::testing::DataRoot root_;
};

TEST_F(UpdateLogs, WhichLensGoesIntoWhichLog) {
  const LensRecordList old_list{
      MakeLens(1, 50, 50, "Updated", 0x1, 11, 1),
      MakeLens(2, 85, 85, "Same version", 0x1, 12, 10),
      MakeLens(3, 24, 24, "Older now", 0x1, 13, 15),
  };
  const LensRecordList new_list{
      MakeLens(1, 50, 50, "Updated", 0x1, 11, 10),
      MakeLens(2, 85, 85, "Same version", 0x1, 12, 10),
      MakeLens(3, 24, 24, "Older now", 0x1, 13, 1),
      MakeLens(4, 35, 35, "New with 0x100", 0x100, 14, 1),
      MakeLens(5, 28, 28, "New with 0x20", 0x20, 15, 1),
      MakeLens(6, 20, 20, "New without code", 0x1, 0, 1),
      MakeLens(7, 200, 200, "New mount tele", 0x200 | kLensFlagExtender2x, 16, 1),
      MakeLens(8, 140, 140, "Old mount tele", 0x2 | kLensFlagExtender14x | kLensFlagExtender2x, 17, 1),
  };
  Initialize(old_list, new_list);
  // The lists are in the lens order: category first.
  EXPECT_EQ(Log(kAddTovLog), std::string("Old mount tele +1.4x +2x\n") + "New with 0x100\n" + "New mount tele + " +
                                 names::kNewerMountExtender2x + "\n");
  EXPECT_EQ(Log(kUpdateTovLog), "Updated\n");
  EXPECT_EQ(Log(kAddJolLog), "New without code\nOld mount tele +1.4x +2x\nNew mount tele +2x\n");
  EXPECT_FALSE(root_.Exists(kLensDictionaryBackupPath));
}

TEST_F(UpdateLogs, UpdatedLensesInReverseOrderAddedInOrder) {
  const LensRecordList old_list{MakeLens(1, 24, 24, "A", 0x1, 1, 1), MakeLens(2, 50, 50, "B", 0x1, 2, 1)};
  const LensRecordList new_list{MakeLens(1, 24, 24, "A", 0x1, 1, 2), MakeLens(2, 50, 50, "B", 0x1, 2, 2),
                                MakeLens(3, 85, 85, "C", 0x1, 3, 1), MakeLens(4, 135, 135, "D", 0x1, 4, 1)};
  Initialize(old_list, new_list);
  EXPECT_EQ(Log(kUpdateTovLog), "B\nA\n");
  EXPECT_EQ(Log(kAddTovLog), "C\nD\n");
}

TEST_F(UpdateLogs, NoBackupLeavesTheLogsAlone) {
  root_.Write(UpdateLogPath(kAddTovLog), std::string("unread\n"));
  root_.Write(kLensDictionaryStorePath, Store({MakeLens(1, 24, 24, "A", 0x1, 1, 1)}));
  ASSERT_EQ(QuvaxInitialize(), QUVAX_OK);
  EXPECT_EQ(Log(kAddTovLog), "unread\n");
  EXPECT_FALSE(root_.Exists(UpdateLogPath(kAddJolLog)));
}

TEST_F(UpdateLogs, BackupWithoutCurrentRewritesEmptyLogs) {
  root_.Write(UpdateLogPath(kAddTovLog), std::string("unread\n"));
  root_.Write(kLensDictionaryBackupPath, Store({MakeLens(1, 24, 24, "A", 0x1, 1, 1)}));
  ASSERT_EQ(QuvaxInitialize(), QUVAX_OK);
  EXPECT_TRUE(root_.Exists(UpdateLogPath(kAddTovLog)));
  EXPECT_EQ(Log(kAddTovLog), "");
  EXPECT_EQ(Log(kAddJolLog), "");
  EXPECT_FALSE(root_.Exists(kLensDictionaryBackupPath));
}

struct LogProperty {
  std::uint32_t kind;
  std::uint32_t prop;
  const char* log;
};

class LogProperties : public UpdateLogs, public ::testing::WithParamInterface<LogProperty> {};

TEST_P(LogProperties, ReadOnceThenGone) {
  const LogProperty& p = GetParam();
  ASSERT_EQ(QuvaxInitialize(), QUVAX_OK);
  root_.Write(UpdateLogPath(p.log), std::string("Lens one\nLens two\n"));
  QuvaxRef ref = nullptr;
  ASSERT_EQ(QuvaxCreateEmptyRef(p.kind, 0, &ref), QUVAX_OK);
  std::uint32_t type = 0, size = 0;
  ASSERT_EQ(QuvaxGetPropertySize(ref, p.prop, 0, 0, 0, &type, &size), QUVAX_OK);
  EXPECT_EQ(type, QUVAX_TYPE_TEXT);
  EXPECT_EQ(size, 19u);
  char text[64];
  std::memset(text, 'x', sizeof text);
  EXPECT_EQ(QuvaxGetPropertyData(ref, p.prop, 0, 0, 0, size - 1, text), QUVAX_ERR_BUFFER_TOO_SMALL);
  EXPECT_TRUE(root_.Exists(UpdateLogPath(p.log)));
  EXPECT_EQ(QuvaxGetPropertyData(ref, p.prop, 0, 0, 0, size, text), QUVAX_OK);
  EXPECT_STREQ(text, "Lens one\nLens two\n");
  EXPECT_EQ(text[19], 'x');  // nothing written past the size
  EXPECT_FALSE(root_.Exists(UpdateLogPath(p.log)));
  ASSERT_EQ(QuvaxGetPropertySize(ref, p.prop, 0, 0, 0, &type, &size), QUVAX_OK);
  EXPECT_EQ(size, 1u);
  text[0] = 'x';
  EXPECT_EQ(QuvaxGetPropertyData(ref, p.prop, 0, 0, 0, sizeof text, text), QUVAX_ERR_FILE_NOT_FOUND);
  EXPECT_EQ(text[0], '\0');
  EXPECT_EQ(QuvaxRelease(ref), 0u);
}

INSTANTIATE_TEST_SUITE_P(UpdateLogs, LogProperties,
                         ::testing::Values(LogProperty{QUVAX_KIND_TOV, QUVAX_TOV_ADDED_LENS_LOG, kAddTovLog},
                                           LogProperty{QUVAX_KIND_TOV, QUVAX_TOV_UPDATED_LENS_LOG, kUpdateTovLog},
                                           LogProperty{QUVAX_KIND_AUM, QUVAX_AUM_ADDED_LENS_LOG, kAddJolLog},
                                           LogProperty{QUVAX_KIND_LDT, QUVAX_LDT_ADDED_LENS_LOG, kAddJolLog}));

TEST_F(UpdateLogs, ReadAndDeleteLogEdges) {
  const std::string path = UpdateLogPath(kAddJolLog);
  char byte = 'x';
  EXPECT_EQ(ReadAndDeleteLog(path.c_str(), 0, &byte), 100u);  // missing, no room for the empty text
  EXPECT_EQ(ReadAndDeleteLog(path.c_str(), 1, nullptr), 96u);
  EXPECT_EQ(GetLogSize(path.c_str()), 1u);
  root_.Write(path, std::string());
  EXPECT_EQ(GetLogSize(path.c_str()), 1u);
  EXPECT_EQ(ReadAndDeleteLog(path.c_str(), 1, &byte), 0u);
  EXPECT_EQ(byte, '\0');
  EXPECT_FALSE(root_.Exists(path));
}

}  // namespace
