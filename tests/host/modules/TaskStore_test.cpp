// The download module's store: what it keeps survives a reopening, rows keep
// their order, and a damaged or unreachable file never loses the host.
#include "download/TaskStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestHost.h"

namespace {

using modules::StoredTask;
using modules::TaskStore;

// Fills a TaskStore, destroys it and opens a second one on the same path, so what Load returns
// must have come from the file. Two further tests give the store a file that is no database and a
// path that cannot exist, and expect it to go on working. Task sets the fields to distinctive
// values, so a column that is not saved shows up as a difference. It leaves id and position alone:
// Insert returns the id, and the caller has to keep it for Update, SetRows and Remove.
class TaskStoreTest : public testing::Test {
 protected:
  std::string Path() { return host.temp_dir() + "store/downloads.db"; }

  static StoredTask Task(const std::string& list, const std::string& name) {
    StoredTask task;
    task.list = list;
    task.rid = "music_" + name;
    task.name = name;
    task.artist = "歌手";
    task.album = "专辑";
    task.charge = 0x10;
    task.cloud = true;
    task.level = 3;
    task.state = 5;
    task.progress = 42;
    task.size = 5000000000;
    task.path = "/音乐/" + name + ".ape";
    task.format = 3;
    task.resource = "music_" + name + "_8.ape";
    task.validator = "\"v1\"";
    task.suffix = "(现场)";
    task.label = "歌单";
    task.finished_at = 1766400000;
    return task;
  }

  TestHost host;
};

TEST_F(TaskStoreTest, TasksAndSettingsSurviveReopening) {
  StoredTask first = Task("正在下载", "a");
  {
    TaskStore store(Path());
    EXPECT_FALSE(store.in_memory());
    first.id = store.Insert(first);
    StoredTask second = Task("正在下载", "b");
    second.id = store.Insert(second);
    StoredTask gone = Task("已下载", "c");
    gone.id = store.Insert(gone);
    store.Remove(gone.id);
    store.SetRows("正在下载", {second.id, first.id});
    // SetRows has just put b at 0 and a at 1. The local copy has to follow before Update is given
    // the whole struct, or it would hand over a stale position.
    first.position = 1;
    first.progress = 77;
    store.Update(first);
    store.SetSetting("savepath", "/新/");
    // The same key is written twice; the second value has to replace the first.
    store.SetSetting("savepath", "/更新/");
  }
  TaskStore store(Path());
  const std::vector<StoredTask> tasks = store.Load();
  ASSERT_EQ(tasks.size(), 2u);
  EXPECT_EQ(tasks[0].name, "b") << "rows come back in their order";
  const StoredTask& loaded = tasks[1];
  EXPECT_EQ(loaded.id, first.id);
  EXPECT_EQ(loaded.position, 1);
  EXPECT_EQ(loaded.progress, 77);
  EXPECT_EQ(loaded.size, 5000000000) << "sizes beyond 32 bits";
  // The first element spells out std::pair, which fixes the type for the whole list and lets the
  // others be plain braces.
  for (auto [got, want] : {std::pair{loaded.rid, first.rid}, {loaded.artist, first.artist},
                           {loaded.album, first.album}, {loaded.path, first.path},
                           {loaded.resource, first.resource}, {loaded.validator, first.validator},
                           {loaded.suffix, first.suffix}, {loaded.label, first.label}}) {
    EXPECT_EQ(got, want);
  }
  EXPECT_EQ(loaded.charge, 0x10);
  EXPECT_TRUE(loaded.cloud);
  EXPECT_EQ(loaded.level, 3);
  EXPECT_EQ(loaded.state, 5);
  EXPECT_EQ(loaded.format, 3);
  EXPECT_EQ(loaded.finished_at, 1766400000);
  EXPECT_EQ(store.GetSetting("savepath"), "/更新/");
  EXPECT_FALSE(store.GetSetting("nothing"));
}

TEST_F(TaskStoreTest, ADamagedFileIsMovedAsideAndAFreshStoreStarts) {
  std::filesystem::create_directories(host.temp_dir() + "store");
  // The temporary stream closes at the end of the statement, so the store finds 4096 bytes of x on
  // disk. It has to rename that file, report once, and start a new one on the same path instead of
  // falling back to memory.
  std::ofstream(Path(), std::ios::binary) << std::string(4096, 'x');
  TaskStore store(Path());
  EXPECT_FALSE(store.in_memory());
  EXPECT_TRUE(store.Load().empty());
  EXPECT_TRUE(std::filesystem::exists(Path() + ".corrupt-1"));
  EXPECT_EQ(host.diagnostics().size(), 1u);
  EXPECT_GT(store.Insert(Task("已下载", "a")), 0);
}

TEST_F(TaskStoreTest, AnUnreachablePathGivesAStoreInMemory) {
  std::ofstream(host.temp_dir() + "file") << "not a folder";
  // The parent of this path is a regular file, so no folder can be made there. The store has to
  // say so in a diagnostic and still accept and return tasks for as long as the object lives.
  TaskStore store(host.temp_dir() + "file/downloads.db");
  EXPECT_TRUE(store.in_memory());
  EXPECT_FALSE(host.diagnostics().empty());
  const std::int64_t id = store.Insert(Task("已下载", "a"));
  EXPECT_GT(id, 0);
  EXPECT_EQ(store.Load().size(), 1u);
}

}  // namespace
