// Malformed PLY files, each made by one mutation of a valid file, must fail with their code and
// leave no mesh behind.
#include <functional>
#include <random>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "mesh/mesh_fixtures.h"
#include "mesh/ply.h"

namespace {

// Formats the seam quad fixture, with no colours, in the given encoding. Every mutation below
// starts from these bytes, so the line numbers, the 6 vertices and the 2 faces named in the row
// details all come from that fixture.
std::string valid(PlyEncoding encoding) {
  const auto mesh = fixtures::seamQuad();
  std::string bytes;
  formatPly(mesh->arrays(), {}, encoding, bytes);
  return bytes;
}

// Replaces only the first occurrence of from. A pattern that is not in the file fails the current
// row through EXPECT_NE, with the pattern printed. The row then goes on with the bytes unchanged
// instead of calling replace with npos.
std::string replaced(std::string bytes, const std::string& from, const std::string& to) {
  const std::size_t at = bytes.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? bytes : bytes.replace(at, from.size(), to);
}

// Keeps everything before the first marker. If the marker is absent, find returns npos and substr
// keeps the whole string.
std::string cutAt(const std::string& bytes, const std::string& marker) {
  return bytes.substr(0, bytes.find(marker));
}

// Drops count bytes from the end. For example, withoutTail(binary, 5) leaves 8 of the last face's
// 13 bytes.
std::string withoutTail(const std::string& bytes, std::size_t count) {
  return bytes.substr(0, bytes.size() - count);
}

// The file with its line `number` (counting from 1) passed through edit.
std::string withLine(const std::string& bytes, int number, const std::function<std::string(std::string)>& edit) {
  std::size_t start = 0;
  for (int line = 1; line < number; ++line) {
    start = bytes.find('\n', start) + 1;
  }
  // end is the newline closing that line. bytes.substr(end) keeps that newline and everything
  // after it, so only the line's own text goes through edit.
  const std::size_t end = bytes.find('\n', start);
  return bytes.substr(0, start) + edit(bytes.substr(start, end - start)) + bytes.substr(end);
}

// First trims trailing spaces, since each formatted ASCII line ends in "value \n". Then it cuts at
// the last remaining space, so "0 1 0.5 " becomes "0 1 0.5" and then "0 1".
std::string withoutLastValue(std::string line) {
  line.erase(line.find_last_not_of(' ') + 1);
  return line.substr(0, line.rfind(' '));
}

// Offset of the first face record of a binary file: right after its header.
std::size_t bodyStart(const std::string& bytes) {
  // The 11 is the length of "end_header\n". The header is text in every encoding, so the first
  // match is the header's own closing line. The offset returned is where the body, and so the
  // first vertex record, begins.
  return bytes.find("end_header\n") + 11;
}

// One table row. make runs only inside the loop, so each row builds its bytes from the files
// captured by the lambdas at that moment. name becomes the SCOPED_TRACE label.
struct Malformed {
  const char* name;
  std::function<std::string()> make;
  // The status that parsePly must return for this row.
  int code;
  const char* detail;  // what the failure note must say: the place (line, or element and record) and what
};

// The seam quad's ASCII file: header lines 1 to 14 (x y z nx ny nz s t), vertices on lines 15 to 20,
// faces on lines 21 and 22.
TEST(PlyMalformed, EachMutationFailsWithItsCodeAPlaceAndNoMesh) {
  const std::string ascii = valid(PlyEncoding::Ascii);
  const std::string binary = valid(PlyEncoding::BinaryLittleEndian);
  const std::string bigEndian = valid(PlyEncoding::BinaryBigEndian);
  // Six vertices of eight 4-byte floats take 192 bytes, so this offset is face 0's uchar count in
  // the little-endian file. The next four bytes are its first uint32 index.
  const std::size_t firstFace = bodyStart(binary) + 6 * 8 * 4;  // six vertices of eight floats
  const Malformed rows[] = {
      {"truncated binary", [&] { return withoutTail(binary, 5); }, kPlyBinaryRead,
       "face 1 (counting from 0), property vertex_indices: a list of 3 items runs past the end of the data"},
      {"truncated big-endian vertices", [&] { return withoutTail(bigEndian, 40); }, kPlyBinaryRead,
       "element vertex: 6 records declared, more than the rest of the file can hold"},
      {"truncated ascii", [&] { return withoutTail(ascii, 4); }, kPlyAsciiEndOfFile,
       "line 22, face 1 (counting from 0), property vertex_indices: the file ends before this value"},
      {"vertex count beyond the binary file",
       [&] { return replaced(binary, "element vertex 6", "element vertex 4000000000"); }, kPlyBinaryRead,
       "element vertex: 4000000000 records declared"},
      {"face count beyond the binary file",
       [&] { return replaced(binary, "element face 2", "element face 18446744073709551615"); }, kPlyBinaryRead,
       "element face: 18446744073709551615 records declared"},
      {"vertex count beyond the ascii file",
       [&] { return replaced(ascii, "element vertex 6", "element vertex 4000000000"); }, kPlyAsciiEndOfFile,
       "element vertex: 4000000000 records declared"},
      {"count beyond 64 bits",
       [&] { return replaced(ascii, "element vertex 6", "element vertex 99999999999999999999"); }, kPlyElementCommand,
       "line 3: element vertex 99999999999999999999"},
      {"binary list count running past the end",
       [&] {
         // Each binary row copies the captured file and patches a single byte of face 0.
         std::string bytes = binary;
         // A count of 255 asks for 255 four-byte indices, which is 1020 bytes. Only the two face
         // records, 26 bytes in all, are left.
         bytes[firstFace] = static_cast<char>(255);
         return bytes;
       },
       kPlyBinaryRead,
       "face 0 (counting from 0), property vertex_indices: a list of 255 items runs past the end of the data"},
      {"ascii list count overflowing its uchar", [&] { return replaced(ascii, "\n3 0 1 2 \n", "\n256 0 1 2 \n"); },
       kPlyAsciiRead, "line 21, face 0 (counting from 0), property vertex_indices: '256' is not an integer"},
      {"negative list count",
       [&] { return replaced(replaced(ascii, "list uchar", "list char"), "\n3 0 1 2", "\n-3 0 1 2"); }, kPlyAsciiRead,
       "line 21, face 0 (counting from 0), property vertex_indices: a list count of -3"},
      {"face of two indices", [&] { return replaced(ascii, "\n3 0 1 2 \n", "\n2 0 1 \n"); }, kPlyCountMismatch,
       "line 21, face 0 (counting from 0), property vertex_indices: 2 indices; a face needs at least 3"},
      {"face of no index",
       [&] {
         std::string bytes = binary;
         // A count byte of 0 makes face 0 an empty list. This must be reported as a count
         // mismatch, not as a read past the end.
         bytes[firstFace] = 0;
         return bytes;
       },
       kPlyCountMismatch, "face 0 (counting from 0), property vertex_indices: 0 indices"},
      {"index out of range", [&] { return replaced(ascii, "\n3 5 4 3 \n", "\n3 5 4 6 \n"); }, kPlyInvalidFile,
       "line 22, face 1 (counting from 0), property vertex_indices: index 6 is not one of the 6 vertices"},
      {"negative index",
       [&] { return replaced(replaced(ascii, "uchar uint", "uchar int"), "\n3 5 4 3", "\n3 5 -4 3"); }, kPlyInvalidFile,
       "line 22, face 1 (counting from 0), property vertex_indices: index -4 is not one of the 6 vertices"},
      {"index out of range in binary",
       [&] {
         std::string bytes = binary;
         // In little-endian order this is the low byte of face 0's first index. That index was 0
         // with zero high bytes, so it becomes 6, one past the last of the 6 vertices.
         bytes[firstFace + 1] = 6;
         return bytes;
       },
       kPlyInvalidFile, "face 0 (counting from 0), property vertex_indices: index 6 is not one of the 6 vertices"},
      {"missing x", [&] { return replaced(ascii, "property float x\n", "property float q\n"); }, kPlyMissingProperty,
       "element vertex has no property x"},
      {"x given as a list", [&] { return replaced(ascii, "property float x\n", "property list uchar float x\n"); },
       kPlyMissingProperty, "element vertex has no property x of a single value"},
      {"missing vertex_indices", [&] { return replaced(ascii, "vertex_indices", "corner_indices"); },
       kPlyMissingProperty, "element face has no list property vertex_indices or vertex_index"},
      {"vertex_indices given as a scalar",
       [&] { return replaced(ascii, "property list uchar uint vertex_indices", "property uint vertex_indices"); },
       kPlyMissingProperty, "element face has no list property vertex_indices or vertex_index"},
      {"missing face element", [&] { return replaced(ascii, "element face", "element facet"); }, kPlyMissingElement,
       "no element face"},
      {"missing vertex element", [&] { return replaced(ascii, "element vertex", "element point"); }, kPlyMissingElement,
       "no element vertex"},
      {"unknown type", [&] { return replaced(ascii, "property float nx", "property real nx"); }, kPlyPropertyCommand,
       "line 7: property real nx"},
      {"float list count", [&] { return replaced(ascii, "list uchar uint", "list float uint"); }, kPlyPropertyCommand,
       "line 13: property list float uint vertex_indices"},
      {"property before any element",
       [&] { return replaced(ascii, "element vertex 6\n", "property float w\nelement vertex 6\n"); },
       kPlyPropertyCommand, "line 3: property float w"},
      {"header without end_header", [&] { return cutAt(ascii, "end_header"); }, kPlyHeaderLine,
       "the header has no end_header line"},
      {"not a ply file", [&] { return replaced(ascii, "ply\n", "plx\n"); }, kPlyInvalidFile,
       "the first line is not \"ply\""},
      {"empty file", [] { return std::string(); }, kPlyInvalidFile, "the file is empty"},
      {"no format line", [&] { return replaced(ascii, "format ascii 1.0\n", ""); }, kPlyInvalidFormat,
       "no format line before end_header"},
      {"unknown encoding", [&] { return replaced(ascii, "format ascii", "format text"); }, kPlyFormatCommand,
       "line 2: format text 1.0"},
      {"unknown version", [&] { return replaced(ascii, "ascii 1.0", "ascii 2.0"); }, kPlyFormatCommand,
       "line 2: format ascii 2.0"},
      {"element count not a number", [&] { return replaced(ascii, "element vertex 6", "element vertex six"); },
       kPlyElementCommand, "line 3: element vertex six"},
      {"magic word repeated", [&] { return replaced(ascii, "end_header", "ply\nend_header"); }, kPlyUnknownCommand,
       "line 14: ply"},
      {"free text and no end_header",
       [&] { return cutAt(replaced(ascii, "element", "Created by\nelement"), "end_header"); }, kPlyHeaderLine,
       "the header has no end_header line"},
      {"free text and a malformed keyword line",
       [&] { return replaced(ascii, "element face 2", "Created by\nelement face two"); }, kPlyElementCommand,
       "line 13: element face two"},
      {"ascii value not a number", [&] { return replaced(ascii, " 0.5 ", " 0.5x0000 "); }, kPlyAsciiRead,
       "line 16, vertex 1 (counting from 0), property s: '0.5x0000' is not a number"},
      {"vertex line with a value too few", [&] { return withLine(ascii, 16, withoutLastValue); }, kPlyAsciiRead,
       "line 16, vertex 1 (counting from 0), property t: the line ends before this value"},
      {"vertex line with a value too many", [&] { return withLine(ascii, 16, [](std::string l) { return l + " 7"; }); },
       kPlyAsciiRead,
       "line 16, vertex 1 (counting from 0): the line holds more values than the element has properties"},
      {"face line with a value beyond its count",
       [&] { return withLine(ascii, 21, [](std::string l) { return l + " 4"; }); }, kPlyAsciiRead,
       "line 21, face 0 (counting from 0): the line holds more values than the element has properties"},
      {"ascii integer with a fraction", [&] { return replaced(ascii, "\n3 0 1 2", "\n3 0.5 1 2"); }, kPlyAsciiRead,
       "line 21, face 0 (counting from 0), property vertex_indices: '0.5' is not an integer"},
  };
  for (const Malformed& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets a fresh MeshData.
    MeshData data;
    // The data is prefilled with 2 positions and 3 indices. The last check then proves that a
    // failed parse clears what the caller's MeshData already held, not merely that it added
    // nothing.
    data.positions.assign(2, glm::vec3(7));
    data.triangleIndices.assign(3, 9);
    PlyReadNotes notes;
    // The expected code's message is printed only on a mismatch, so a failing row names the code
    // it wanted.
    EXPECT_EQ(parsePly(row.make(), data, notes), row.code) << plyStatusMessage(row.code);
    // notes.failure may carry more text around the detail. Only the place and the reason are
    // pinned.
    EXPECT_THAT(notes.failure, ::testing::HasSubstr(row.detail));
    EXPECT_TRUE(data.positions.empty() && data.normals.empty() && data.uvs.empty() && data.triangleIndices.empty());
  }
}

// Random byte edits of valid files (fixed seed): every outcome is either a complete, consistent mesh or
// a failure with nothing in it.
TEST(PlyMalformed, RandomEditsGiveAWholeMeshOrNothing) {
  // The standard fixes the minstd_rand sequence for a given seed. Every build therefore applies
  // the same edits, and a failing round number reproduces.
  std::minstd_rand random(20261213u);
  for (PlyEncoding encoding : {PlyEncoding::Ascii, PlyEncoding::BinaryLittleEndian, PlyEncoding::BinaryBigEndian}) {
    const std::string original = valid(encoding);
    for (int round = 0; round < 1500; ++round) {
      std::string bytes = original;
      // Each round makes 1 to 4 edits, each at a fresh position in the already edited bytes.
      const int edits = 1 + static_cast<int>(random() % 4);
      for (int e = 0; e < edits; ++e) {
        const std::size_t at = random() % bytes.size();
        // There are three kinds of edit: overwrite one byte with any value, erase 1 to 8 bytes, or
        // insert one character.
        switch (random() % 3) {
          case 0:
            bytes[at] = static_cast<char>(random() % 256);
            break;
          case 1:
            // std::string::erase stops at the end of the string when fewer bytes remain than asked
            // for.
            bytes.erase(at, 1 + random() % 8);
            break;
          default:
            // The characters favour text that still looks like ASCII numbers and lines. The
            // modulus 15 also counts the literal's closing zero, so a NUL byte is among the
            // choices too.
            bytes.insert(at, 1, static_cast<char>("0123456789 -.\n"[random() % 15]));
            break;
        }
      }
      MeshData data;
      // This uses the overload without notes; only the status and the arrays matter here.
      const int status = parsePly(bytes, data);
      // Any failure, whatever its code, must leave every array empty.
      if (status != kPlyOk) {
        ASSERT_TRUE(data.positions.empty() && data.normals.empty() && data.uvs.empty() && data.triangleIndices.empty())
            << "round " << round;
        continue;
      }
      // On success, optional groups are either absent or one per vertex. Indices come in whole
      // triangles, and each one names an existing position.
      ASSERT_TRUE(data.normals.empty() || data.normals.size() == data.positions.size());
      ASSERT_TRUE(data.uvs.empty() || data.uvs.size() == data.positions.size());
      ASSERT_EQ(data.triangleIndices.size() % 3, 0u);
      for (std::uint32_t index : data.triangleIndices) {
        ASSERT_LT(index, data.positions.size()) << "round " << round;
      }
    }
  }
}

// Codes 26 and 28 are passed as bare numbers. Code 28 and -1 must both fall back to the
// unknown-error text.
TEST(PlyMalformed, MessagesMatchTheirCodes) {
  EXPECT_STREQ(plyStatusMessage(kPlyOk), "MSH_PLY: No errors.");
  EXPECT_STREQ(plyStatusMessage(kPlyFileNotOpen), "MSH_PLY: File was not open. Please open file first.");
  EXPECT_STREQ(plyStatusMessage(kPlyCountMismatch),
               "MSH_PLY: Number of requested elements does not match the descriptor.");
  EXPECT_STREQ(plyStatusMessage(26), "MSH_PLY: When write file, the required property not found in the input file");
  EXPECT_STREQ(plyStatusMessage(kPlyCancelled), "MSH_PLY: Reading was cancelled.");
  EXPECT_STREQ(plyStatusMessage(28), "MSH_PLY: Unknown error.");
  EXPECT_STREQ(plyStatusMessage(-1), "MSH_PLY: Unknown error.");
}

}  // namespace
