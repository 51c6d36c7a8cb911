/*
 * Returns the implementation's name for a song's dynamic class, which typeid finds because
 * CSongInfoBase has virtual functions.
 */
#include <string>
#include <typeinfo>

#include "JxLib/Variant.h"
#include "datadef/SongInfoBase.h"

std::string JxLib::RunTimeTypeName(const CSongInfoBase& song) { return typeid(song).name(); }
