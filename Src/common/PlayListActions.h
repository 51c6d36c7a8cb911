// Adding songs to the host's play lists, shared by the downloaded list and
// the local music views.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CSongInfoBase;

// Lists of "列表组1".
std::vector<std::string> GetDefaultListNames();
// Lists of "列表组2"; "最近常听" is left out while a user is logged in.
std::vector<std::string> GetUserListNames();

// Appends `songs` to list `list` of `group`.
void AddSongsToPlayList(const std::string& group, const std::string& list,
                        const std::vector<CSongInfoBase*>& songs);
// Asks the main frame for the name of a new list of "列表组2" and fills it
// with the songs that `read_songs` gives once the user has named the list:
// the naming runs a modal loop in which the song records may change or go.
void AddSongsToNewPlayList(const std::function<std::vector<CSongInfoBase*>()>& read_songs);
// A menu's play-list entry: `user_base` + i names the i-th user list,
// `default_base` + i the i-th list of "列表组1". False when the id names no
// list (the lists changed while the menu was open).
bool AddSongsByMenuId(int id, int default_base, int user_base,
                      const std::vector<CSongInfoBase*>& songs);
