// The host's local music module ("modlocalmusicdata"): the library, scans
// and recognition.
#pragma once

#include <string>
#include <vector>

#include "host/IData.h"

// Drives the music library through one abstract interface: scanning folders, recognising songs,
// and browsing, changing or playing what was found. Scanning and recognition each have their own
// start, pause, resume and stop calls, and GetWorkState reports both as one number. Lists and
// groups are passed as CSongListBase pointers, while songs are mostly addressed by row numbers,
// which GetSongsByRows and GetSongByRow turn into song records.
class CSongInfoBase;
class CSongListBase;

// Result of GetWorkState.
enum LocalWorkState {
  // One value covers both jobs, 1 and 2 for a scan, 3 and 4 for recognition, so a scan and a
  // recognition cannot be reported together.
  kLocalIdle = 0,
  kLocalScanning = 1,
  kLocalScanPaused = 2,
  kLocalRecognizing = 3,
  kLocalRecognizePaused = 4,
};

class ILocalMusicData : public IData {
 public:
  using Rows = std::vector<int>;
  using SongList = std::vector<CSongInfoBase*>;

  // Returns a plain int; the enum is unscoped, so comparing with kLocalScanning needs no cast.
  virtual int GetWorkState() = 0;
  virtual void AddFiles(const std::vector<std::string>& paths) = 0;
  virtual void SetScanFolder(const std::string& folder) = 0;
  virtual void StartScan() = 0;
  virtual void PauseScan() = 0;
  virtual void ResumeScan() = 0;
  virtual void StopScan() = 0;
  virtual void RecognizeList(CSongListBase* list) = 0;
  virtual void RecognizeSongs(const Rows& rows) = 0;
  virtual void PauseRecognize() = 0;
  virtual void ResumeRecognize() = 0;
  virtual void StopRecognize() = 0;
  virtual void SetArrangeType(int grouping, int flag) = 0;
  virtual bool GetRootList(CSongListBase*& out) = 0;
  virtual void SetCurList(CSongListBase* list) = 0;
  virtual bool GetCurList(CSongListBase*& out) = 0;
  virtual void SortCurList(int key) = 0;
  virtual int FindGroup(const std::string& name) = 0;
  virtual void RemoveGroup(CSongListBase* group, bool from_disk) = 0;
  virtual void RenameGroup(CSongListBase* group, const std::string& name) = 0;
  virtual bool GetSongsByRows(const Rows& rows, SongList& out) = 0;
  virtual void RemoveSongs(const Rows& rows) = 0;
  virtual void DeleteSongFiles(const Rows& rows) = 0;
  virtual CSongInfoBase* GetSongByRow(int row) = 0;
  virtual void SaveSongInfo(CSongInfoBase* song) = 0;
  virtual void OpenSongFolder(int row) = 0;
  virtual void OpenFolder(const std::string& path) = 0;
  virtual void SearchSongs(const std::string& text) = 0;
  virtual int GetSongCount() = 0;
  virtual void PlaySongs(int whole, const Rows& rows) = 0;
  virtual void OpenCopyTool(const std::string& source, const std::string& text,
                            const SongList& songs, const std::string& panel, int* out) = 0;
};
