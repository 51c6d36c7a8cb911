// Quality levels, the values of "downloadsetting"/"downsongtype", shared by
// the download dialogs and the JSON of their pages.
#pragma once

enum QualityLevel : int {
  kQualityFluent = 0,    // "流畅音质", WMA
  kQualityHigh = 1,      // "高品音质", MP3 at 128 kbps
  kQualitySuper = 2,     // "超品音质", MP3 at 320 kbps
  kQualityLossless = 3,  // "无损音质", APE
  kQualityMv = 4,        // "高清画质", an MV as MKV
};

inline constexpr int kQualityLevelCount = 5;
