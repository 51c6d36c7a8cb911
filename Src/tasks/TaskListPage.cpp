/*
 * Gives a task list its look, callbacks and columns, routes clicks on its navigation option and
 * header to the download module, and switches between the list and its empty-state page. The
 * functions keep no state of their own: the caller passes in the controls and the routes. A page
 * calls SetUp before RouteSorting, which needs the header's items to exist, and Detach when it
 * goes.
 */
#include "tasks/TaskListPage.h"

#include <string>

#include "channel/HostAccess.h"
#include "IDownloadDataObserver.h"
#include "common/ListHelpers.h"
#include "common/NotifyRoutes.h"
#include "ui/ColorMgr.h"
#include "ui/List.h"
#include "ui/ListHeader.h"
#include "ui/ListHeaderItem.h"
#include "ui/Option.h"
#include "ui/TabLayout.h"

namespace task_list {

namespace {

bool IsNetConnected() {
  auto* net = GetDataAs<ICheckNetData>(names::kModNetCheck);
  return net && net->IsConnected();
}

}  // namespace

CListHeaderUI* SetUp(CListUI& list, IListRenderCallbackUI* render, IListEventCallbackUI* events,
                     std::span<const ListColumn> columns) {
  list.SetListRenderCallback(render);
  list.SetListEventCallback(events);
  list.SetSelectedItemBkColor(CColorMgr::GetInstance().GetColor("NetSong.ListSelect"));
  list.SetHotItemBkColor(CColorMgr::GetInstance().GetColor("NetSong.ListHover"));
  list.SetMultiSelect(true);
  CListHeaderUI* header = list.GetHeader();
  if (!header) return nullptr;
  header->SetBkImage("img_uidown_headerbk.png");
  // Columns are added only to an empty header, so setting up the same control again does not
  // double them.
  if (header->GetCount() == 0) AddListColumns(header, columns);
  return header;
}

COptionUI* RouteNavOption(CNotifyRoutes& routes, const char* option_name, const char* list_name) {
  // The handler runs long after this call, so it keeps its own copy of the name.
  const std::string list = list_name;
  return routes.On(host::FindMain<COptionUI>(option_name), "click", [list](TNotifyUI&) {
    if (IDownloadData* download = host::Download()) download->ShowSongList(list);
  });
}

void ShowCount(COptionUI* nav_option, const char* title, int count) {
  if (nav_option) nav_option->SetText(list_helpers::NavText(title, count));
}

void RouteSorting(CNotifyRoutes& routes, CListHeaderUI* header, const char* list_name,
                  int (*sort_key)(const std::string& caption)) {
  if (!header) return;
  const std::string list = list_name;
  for (int column = 0; column < header->GetCount(); ++column) {
    CListHeaderItemUI* item = header->GetHeaderItem(column);
    routes.On(item, "headerclick", [item, list, sort_key](TNotifyUI&) {
      // The caption is read at the click, so the sort key follows the text the item shows then.
      if (IDownloadData* download = host::Download())
        download->SortSongList(list, sort_key(item->GetText()));
    });
  }
}

void Detach(CListUI* list, IListRenderCallbackUI* render, IListEventCallbackUI* events) {
  if (!list) return;
  // Callbacks that another page has set in the meantime are left alone.
  if (list->GetListRenderCallback() == render) list->SetListRenderCallback(nullptr);
  if (list->GetListEventCallback() == events) list->SetListEventCallback(nullptr);
}

void SelectRows(CListUI* list, const std::vector<int>& rows) {
  if (!list) return;
  list->SetSelectedIndices(rows);
  if (rows.size() == 1) list->EnsureVisible(rows.front());
}

void SwitchPage(CTabLayoutUI* tabs, const Pages& pages, bool empty) {
  if (tabs) tabs->SelectItem(empty ? pages.empty : pages.list);
  // The web page is created first and its reload is posted with a delay; offline, neither happens.
  if (empty && IsNetConnected()) {
    const std::string container = pages.empty_container;
    download_events::PageCreate(container);
    download_events::PageReload.Post(names::kPageReloadDelayMs, container);
  }
  // Sent on every switch, so the empty-state page also learns that it is hidden. Without tabs it
  // is told false even for an empty list.
  download_events::PageShow(std::string(pages.empty), empty && tabs != nullptr);
}

}  // namespace task_list
