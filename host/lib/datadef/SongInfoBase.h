// A song record: catalogue fields, its local file, its network resources,
// and the task fields that the download module keeps on its task records.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "JxLib/DateTime.h"
#include "datadef/LocalResource.h"
#include "datadef/NetResource.h"

class CSongListBase;

// Download states of task records.
enum DownState {
  // A new record holds 0, which is none of these states, and 3 has no entry either.
  kDownStateDownloading = 1,
  kDownStateWaiting = 2,
  kDownStateFailed = 4,
  kDownStatePaused = 5,
};

// Charge flag of songs that are not free.
constexpr int kSongChargeNotFree = 0x10;

// Owns its resource objects and only points to its parent list. The unique_ptr members rule out a
// generated copy, so operator= below copies field by field: a new field must be added there, or
// copies and clones silently lose it.
class CSongInfoBase {
 public:
  CSongInfoBase() = default;
  // The members first take their default values, then the assignment fills them, so construction
  // and assignment share one list of fields.
  CSongInfoBase(const CSongInfoBase& other) { *this = other; }
  CSongInfoBase& operator=(const CSongInfoBase& other);
  // Virtual, so that a clone can be deleted through a base pointer.
  virtual ~CSongInfoBase() = default;

  // The caller owns the result. A derived class must override this, or its clones are cut down to
  // the base class.
  virtual CSongInfoBase* Clone() const { return new CSongInfoBase(*this); }

  const std::string& GetSongName() const { return name_; }
  void SetSongName(std::string name) { name_ = std::move(name); }
  const std::string& GetArtist() const { return artist_; }
  void SetArtist(std::string artist) { artist_ = std::move(artist); }
  const std::string& GetAlbum() const { return album_; }
  void SetAlbum(std::string album) { album_ = std::move(album); }
  int GetArtistId() const { return artist_id_; }
  void SetArtistId(int id) { artist_id_ = id; }
  int GetAlbumId() const { return album_id_; }
  void SetAlbumId(int id) { album_id_ = id; }
  const std::string& GetRid() const { return rid_; }
  void SetRid(std::string rid) { rid_ = std::move(rid); }
  int GetSongCharge() const { return charge_; }
  void SetSongCharge(int charge) { charge_ = charge; }
  bool IsCloudSong() const { return cloud_; }
  void SetCloudSong(bool cloud) { cloud_ = cloud; }
  bool IsChecked() const { return checked_; }
  void SetChecked(bool checked) { checked_ = checked; }
  std::int64_t GetAddedTime() const { return added_time_; }
  void SetAddedTime(std::int64_t time) { added_time_ = time; }

  // The local file; null when the song has none.
  CLocalResource* GetLocalRes() const { return local_.get(); }
  // Stores a copy, so the caller keeps its own object, and null removes the resource. Pointers
  // that GetLocalRes returned earlier dangle afterwards. The copy is made before the old object is
  // freed, so passing the song's own resource works.
  void SetLocalRes(const CLocalResource* res) {
    local_ = res ? std::make_unique<CLocalResource>(*res) : nullptr;
  }

  // The network resources delivered for the song; null before they arrive.
  CNetResourceSet* GetNetResSet() const { return net_res_.get(); }
  // Copies the whole set with all its formats; a set obtained earlier from GetNetResSet is freed.
  void SetNetResSet(const CNetResourceSet* set) {
    net_res_ = set ? std::make_unique<CNetResourceSet>(*set) : nullptr;
  }
  // The AAC resource of a cloud song; null when there is none.
  CNetResource* GetAAC() const { return aac_.get(); }
  // Copies and frees in the same way as SetLocalRes.
  void SetAAC(const CNetResource* res) {
    aac_ = res ? std::make_unique<CNetResource>(*res) : nullptr;
  }

  // Label text of a song that came from a task list with an origin label.
  const std::string& GetLabel() const { return label_; }
  void SetLabel(std::string label) { label_ = std::move(label); }
  const Sign& GetSign() const { return sign_; }
  // Both change together, so the index stays paired with its signature.
  void SetSign(const Sign& sign, int index) {
    sign_ = sign;
    sign_index_ = index;
  }

  // Task fields.
  int GetDownState() const { return down_state_; }
  void SetDownState(int state) { down_state_ = state; }
  int GetDownProgress() const { return down_progress_; }
  // Stored as given: the value is not clamped to 0..100, and the state does not follow it.
  void SetDownProgress(int percent) { down_progress_ = percent; }
  std::int64_t GetDownSpeed() const { return down_speed_; }
  void SetDownSpeed(std::int64_t bytes_per_second) { down_speed_ = bytes_per_second; }
  const std::string& GetSuffixText() const { return suffix_; }
  void SetSuffixText(std::string text) { suffix_ = std::move(text); }
  const JxLib::DateTime& GetFinishTime() const { return finish_time_; }
  void SetFinishTime(const JxLib::DateTime& time) { finish_time_ = time; }
  int GetDownLevel() const { return down_level_; }
  void SetDownLevel(int level) { down_level_ = level; }

  // The list that holds the record, or null.
  CSongListBase* GetParent() const { return parent_; }
  // Sets only this pointer. The song vector of the list is not touched, so the caller must keep
  // the two in step.
  void SetParent(CSongListBase* parent) { parent_ = parent; }

 private:
  std::string name_;
  std::string artist_;
  std::string album_;
  int artist_id_ = 0;
  int album_id_ = 0;
  std::string rid_;
  int charge_ = 0;
  bool cloud_ = false;
  bool checked_ = false;
  std::int64_t added_time_ = 0;
  std::unique_ptr<CLocalResource> local_;
  std::unique_ptr<CNetResourceSet> net_res_;
  std::unique_ptr<CNetResource> aac_;
  std::string label_;
  Sign sign_;
  int sign_index_ = 0;
  int down_state_ = 0;
  int down_progress_ = 0;
  std::int64_t down_speed_ = 0;
  std::string suffix_;
  JxLib::DateTime finish_time_;
  // Starts at 1, unlike the other numbers, so a record whose level was never set reports 1.
  int down_level_ = 1;
  // Not owned, and the destructor of CSongListBase does not clear it, so it must be reset if the
  // record outlives its list.
  CSongListBase* parent_ = nullptr;
};

inline CSongInfoBase& CSongInfoBase::operator=(const CSongInfoBase& other) {
  // Without this test, assigning a song to itself would replace its resource objects and leave
  // pointers from the getters dangling.
  if (this == &other) return *this;
  name_ = other.name_;
  artist_ = other.artist_;
  album_ = other.album_;
  artist_id_ = other.artist_id_;
  album_id_ = other.album_id_;
  rid_ = other.rid_;
  charge_ = other.charge_;
  cloud_ = other.cloud_;
  checked_ = other.checked_;
  added_time_ = other.added_time_;
  // The setters duplicate the objects, so the two songs do not share them: when the copy's file
  // size is set from 4000000 to 5000000, the source still reports 4000000.
  SetLocalRes(other.local_.get());
  SetNetResSet(other.net_res_.get());
  SetAAC(other.aac_.get());
  label_ = other.label_;
  sign_ = other.sign_;
  sign_index_ = other.sign_index_;
  down_state_ = other.down_state_;
  down_progress_ = other.down_progress_;
  down_speed_ = other.down_speed_;
  suffix_ = other.suffix_;
  finish_time_ = other.finish_time_;
  down_level_ = other.down_level_;
  // The copy names the same parent although that list's song vector does not hold it. Call
  // SetParent when the copy goes to another list or to none.
  parent_ = other.parent_;
  return *this;
}
