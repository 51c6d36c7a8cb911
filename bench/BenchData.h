// Filling the test host's scripted modules for the benchmarks, and showing
// the right-hand page that holds a list.
#pragma once

#include <memory>
#include <string>

#include "tasks/DownloadingList.h"
#include "TestHost.h"

class CListUI;
class CSongListBase;

void AddDownloadingTasks(TestHost& host, int count);
void AddFinishedTasks(TestHost& host, int count);
// A folder group of `count` songs, made the current list.
CSongListBase* AddLocalSongs(TestHost& host, int count);
// Selects "DownloadLayout" and `page` of "downloadrightwnd" at the main
// window's size, so that the page's list has rows in view.
void ShowRightPage(TestHost& host, const std::string& page);
void SelectAllRows(CListUI* list);
void ScrollToEnd(CListUI* list);

// A host whose downloading list, shown, holds `tasks` scripted tasks.
struct DownloadingHost {
  explicit DownloadingHost(int tasks);
  CListUI* list() { return page->GetListUI(); }

  TestHost host;
  std::unique_ptr<CDownloadingList> page;
};
