// Writes one face of a TrueType collection (.ttc) as a standalone .ttf, so
// that the browser can load as a web font the same face that the host
// measures with FreeType. Usage: extract_font_face COLLECTION INDEX OUTPUT
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One 16-byte entry of a face's table directory. The offset counts from the start of the whole
// file, not from the face, so it has to be rewritten when the table moves.
struct TableRecord {
  std::uint32_t tag;
  std::uint32_t checksum;
  std::uint32_t offset;
  std::uint32_t length;
};

// Font files store numbers with the high byte first, whatever the machine's own order.
std::uint32_t Read32(const std::vector<unsigned char>& data, std::size_t at) {
  if (at + 4 > data.size()) throw std::runtime_error("truncated font file");
  return (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) |
         (std::uint32_t{data[at + 2]} << 8) | data[at + 3];
}

std::uint16_t Read16(const std::vector<unsigned char>& data, std::size_t at) {
  if (at + 2 > data.size()) throw std::runtime_error("truncated font file");
  return static_cast<std::uint16_t>((data[at] << 8) | data[at + 1]);
}

// Overwrites four bytes that must already exist in the buffer; Append32 makes the room first.
void Put32(std::vector<unsigned char>& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

void Append32(std::vector<unsigned char>& out, std::uint32_t value) {
  out.resize(out.size() + 4);
  Put32(out, out.size() - 4, value);
}

void Append16(std::vector<unsigned char>& out, std::uint16_t value) {
  out.push_back(static_cast<unsigned char>(value >> 8));
  out.push_back(static_cast<unsigned char>(value));
}

// Adds up big-endian 32-bit words, wrapping on overflow. A short last word is filled with zeros:
// with length 5 the second word is the fifth byte followed by three zero bytes.
std::uint32_t Checksum(const std::vector<unsigned char>& data, std::size_t from,
                       std::size_t length) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < length; i += 4) {
    std::uint32_t word = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      word = (word << 8) | (i + k < length ? data[from + i + k] : 0);
    }
    sum += word;
  }
  return sum;
}

std::vector<unsigned char> ExtractFace(const std::vector<unsigned char>& collection,
                                       std::uint32_t index) {
  constexpr std::uint32_t kTtcTag = 0x74746366;   // "ttcf"
  constexpr std::uint32_t kHeadTag = 0x68656164;  // "head"
  if (Read32(collection, 0) != kTtcTag) throw std::runtime_error("not a font collection");
  // The face count is at byte 8 and the list of face offsets starts at byte 12, so face 2 has its
  // offset at byte 20.
  if (index >= Read32(collection, 8)) throw std::runtime_error("no such face");
  const std::size_t face = Read32(collection, 12 + 4 * index);
  const std::uint16_t table_count = Read16(collection, face + 4);

  std::vector<TableRecord> tables;
  for (std::uint16_t i = 0; i < table_count; ++i) {
    // The records follow the face's 12-byte header: for a face at 100, record 3 is at 100 + 12 +
    // 48 = 160.
    const std::size_t record = face + 12 + 16 * i;
    tables.push_back({Read32(collection, record), Read32(collection, record + 4),
                      Read32(collection, record + 8), Read32(collection, record + 12)});
    // Checked here because the copy further down takes the range from the file's bytes without a
    // check of its own.
    if (std::size_t{tables.back().offset} + tables.back().length > collection.size()) {
      throw std::runtime_error("table outside the file");
    }
  }

  std::vector<unsigned char> out;
  Append32(out, Read32(collection, face));
  Append16(out, table_count);
  // These three search fields depend only on the number of tables, which stays the same, so they
  // are copied as they are.
  for (int i = 0; i < 3; ++i) Append16(out, Read16(collection, face + 6 + 2 * i));
  const std::size_t records_at = out.size();
  // The directory comes before the data but needs the new offsets, so its space is reserved now
  // and filled in as each table lands. With 10 tables the first one starts at 12 + 160 = 172.
  out.resize(records_at + 16 * tables.size());
  std::size_t head_at = 0;
  for (std::size_t i = 0; i < tables.size(); ++i) {
    const TableRecord& table = tables[i];
    const std::size_t at = out.size();
    // Zero can stand for "no such table", since table data starts after the header.
    if (table.tag == kHeadTag) head_at = at;
    // The bytes are copied unchanged, so the record keeps its old checksum and its unpadded
    // length; the zeros added after them only align the next table.
    out.insert(out.end(), collection.begin() + table.offset,
               collection.begin() + table.offset + table.length);
    while (out.size() % 4) out.push_back(0);
    const std::size_t record = records_at + 16 * i;
    Put32(out, record, table.tag);
    Put32(out, record + 4, table.checksum);
    Put32(out, record + 8, static_cast<std::uint32_t>(at));
    Put32(out, record + 12, table.length);
  }
  // The whole-file checksum of "head" changes with the new layout.
  if (head_at) {
    // The field has to be zero while the sum is taken. Storing the constant minus that sum then
    // makes the finished file add up to the constant.
    Put32(out, head_at + 8, 0);
    Put32(out, head_at + 8, 0xB1B0AFBAu - Checksum(out, 0, out.size()));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: extract_font_face COLLECTION INDEX OUTPUT\n");
    return 2;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
    std::vector<unsigned char> collection((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    const std::vector<unsigned char> face =
        ExtractFace(collection, static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)));
    // Opened only after the face was extracted, so a bad collection or index leaves an existing
    // output file untouched.
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(face.data()),
              static_cast<std::streamsize>(face.size()));
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[3]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "extract_font_face: %s\n", error.what());
    return 1;
  }
  return 0;
}
