// What the two task lists do alike with their list control and the right-hand
// area: the look of the list, letting go of it when the page goes, the rows
// the download module selects, and the switch between the list page and its
// empty-state page, whose web page is made and reloaded while online.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "common/ListColumns.h"
#include "ui/UIDefs.h"

class CListHeaderUI;
class CListUI;
class CNotifyRoutes;
class COptionUI;
class CTabLayoutUI;

namespace task_list {

// The pages of one task list in the right-hand tabs.
struct Pages {
  const char* list;
  const char* empty;
  // The container of the empty-state web page.
  const char* empty_container;
};

// Colours and callbacks of a multi-select task list; an empty header gets
// `columns`. Returns the list's header, or null.
CListHeaderUI* SetUp(CListUI& list, IListRenderCallbackUI* render, IListEventCallbackUI* events,
                     std::span<const ListColumn> columns);
// The main window's navigation option `option_name`, routed so that a click
// has the download module show `list_name`; null when the skin lacks it.
COptionUI* RouteNavOption(CNotifyRoutes& routes, const char* option_name, const char* list_name);
// Shows "<title>(<count>)" on the navigation option, if there is one.
void ShowCount(COptionUI* nav_option, const char* title, int count);
// A click on any of the header's items has the download module sort
// `list_name` by `sort_key` of the item's caption.
void RouteSorting(CNotifyRoutes& routes, CListHeaderUI* header, const char* list_name,
                  int (*sort_key)(const std::string& caption));
// Clears the list's callbacks that still point at the page that goes.
void Detach(CListUI* list, IListRenderCallbackUI* render, IListEventCallbackUI* events);
// Selects the rows the download module names, scrolling to a single one.
void SelectRows(CListUI* list, const std::vector<int>& rows);
// Shows the list page or, for an empty list, the empty-state page in `tabs`
// (when there are tabs), and tells the empty-state page whether it shows.
void SwitchPage(CTabLayoutUI* tabs, const Pages& pages, bool empty);

}  // namespace task_list
