// The songs that the reference host can download: their catalogue fields
// and, per quality level, the format, bit rate and size of the file that the
// catalogue server offers. The download module fills song records from it
// and the server serves its files by resource name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CSongInfoBase;

namespace modules {

// One downloadable file of a song.
struct CatalogueFormat {
  int format_id = 0;
  int level = 0;
  int kbps = 0;
  std::int64_t size = 0;
  const char* extension = "";
};

struct CatalogueSong {
  std::string rid;
  std::string name;
  std::string artist;
  std::string album;
  int charge = 0;
  bool cloud = false;
  int seconds = 0;
  // Quality levels 0..4 the song offers (4 is its MV).
  std::vector<int> levels;
};

class SongCatalogue {
 public:
  // Format id of the AAC file of a cloud song.
  static constexpr int kAacFormat = 7;

  explicit SongCatalogue(std::vector<CatalogueSong> songs);

  // The catalogue shipped with the host.
  static const SongCatalogue& Shipped();

  static int FormatForLevel(int level);
  // The file name under which the server offers a format of a song, and back.
  static std::string ResourceName(const std::string& rid, const CatalogueFormat& format);
  bool ParseResourceName(const std::string& name, CatalogueFormat& format) const;

  const std::vector<CatalogueSong>& songs() const { return songs_; }
  const CatalogueSong* Find(const std::string& rid) const;
  std::vector<CatalogueFormat> FormatsOf(const CatalogueSong& song) const;
  // The file that a download of `song` at `level` fetches: the level's
  // format, else the nearest level the song offers, else a cloud song's AAC.
  bool ChooseFormat(const CatalogueSong& song, int level, CatalogueFormat& out) const;
  // Network resources (and a cloud song's AAC) on a song record.
  void FillResources(CSongInfoBase& song) const;

 private:
  std::vector<CatalogueSong> songs_;
};

}  // namespace modules
