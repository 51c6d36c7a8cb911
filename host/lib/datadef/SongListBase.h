// A song list or a group: name, shown name, parent, child lists and songs.
// Lists hold pointers; their owner (a data module) keeps the records alive.
#pragma once

#include <string>
#include <vector>

class CSongInfoBase;

// Kinds of groups of the local library.
enum ListKind {
  kListKindDirectory = 0,
  kListKindArtist = 1,
  kListKindOther = 2,
};

class CSongListBase {
 public:
  CSongListBase() = default;
  explicit CSongListBase(std::string name) : name_(name), show_name_(std::move(name)) {}
  CSongListBase(const CSongListBase&) = delete;
  CSongListBase& operator=(const CSongListBase&) = delete;
  virtual ~CSongListBase() = default;

  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& GetShowName() const { return show_name_; }
  void SetShowName(std::string name) { show_name_ = std::move(name); }
  CSongListBase* GetParent() const { return parent_; }
  void SetParent(CSongListBase* parent) { parent_ = parent; }

  std::vector<CSongListBase*>& GetChildrenVector() { return children_; }
  const std::vector<CSongListBase*>& GetChildrenVector() const { return children_; }
  std::vector<CSongInfoBase*>& GetSongInfoVector() { return songs_; }
  const std::vector<CSongInfoBase*>& GetSongInfoVector() const { return songs_; }

  // Group queries of the local library.
  int GetListKind() const { return kind_; }
  void SetListKind(int kind) { kind_ = kind; }
  const std::string& GetFolderPath() const { return folder_; }
  void SetFolderPath(std::string folder) { folder_ = std::move(folder); }
  bool HasContent() const { return has_content_; }
  void SetHasContent(bool value) { has_content_ = value; }
  bool IsRemovable() const { return removable_; }
  void SetRemovable(bool value) { removable_ = value; }
  // Songs of this list and of all its sub-groups.
  int GetTotalSongCount() const;
  // True when the list has songs and every one is checked.
  bool IsAllChecked() const;

 private:
  std::string name_;
  std::string show_name_;
  CSongListBase* parent_ = nullptr;
  std::vector<CSongListBase*> children_;
  std::vector<CSongInfoBase*> songs_;
  int kind_ = kListKindDirectory;
  std::string folder_;
  bool has_content_ = true;
  bool removable_ = true;
};
