// PLY mesh files: loadPly and savePly with their status codes, plus in-memory parsePly and formatPly
// that the file functions wrap (tests and the fuzz target use those directly).
//
// Read layout: element "vertex" with x, y, z (required), nx, ny, nz, s, t and red, green, blue (each group
// optional: a missing group comes out as an empty array; integer colours are scaled from their type's
// range to 0..1), element "face" with the list "vertex_indices" (or
// "vertex_index", the other spelling in use) of at least three indices per face; a face of n indices
// becomes the fan of n - 2 triangles (i0, ik, ik+1). Any encoding (ascii, binary_little_endian,
// binary_big_endian) and any scalar type; other elements and properties are skipped, and so are header
// lines that start with no keyword. Written layout: vertex x y z nx ny nz [red green blue] [s t] as
// float (colours as float 0..1 or as uchar 0..255), face list uchar uint vertex_indices. ASCII numbers
// are written with the fewest digits that read back to the same float.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "mesh/elements/half_edge_mesh.h"
#include "mesh/mesh_data.h"
#include "mesh/progress_observer.h"

// Status codes; plyStatusMessage gives their texts.
enum PlyStatus : int {
  kPlyOk = 0,
  kPlyInvalidFile = 1,    // e.g. no "ply" magic, a face index beyond the vertices
  kPlyInvalidFormat = 2,  // no format line
  kPlyCouldNotOpen = 3,
  kPlyFileNotOpen = 4,       // file missing, unreadable or not writable
  kPlyHeaderLine = 5,        // header without end_header
  kPlyFormatCommand = 6,     // unknown encoding or version
  kPlyElementCommand = 7,    // malformed element line or count
  kPlyPropertyCommand = 8,   // malformed property line or unknown type
  kPlyMissingElement = 9,    // no "vertex" or no "face" element
  kPlyMissingProperty = 10,  // no x, y, z or no vertex_indices list
  kPlyBinaryRead = 11,       // binary data shorter than the header promises
  kPlyCountMismatch = 12,    // a face of fewer than 3 indices; arrays of different lengths on save
  kPlyUnknownCommand = 13,   // "ply" again after the first line
  kPlyAsciiRead = 24,        // an ASCII token that is not a number of its type
  kPlyAsciiEndOfFile = 25,   // ASCII data shorter than the header promises
  kPlyCancelled = 27,        // the progress observer asked the read or the parse to stop
};

enum class PlyEncoding { Ascii, BinaryLittleEndian, BinaryBigEndian };

// How colours are written: floats from 0 to 1, or bytes from 0 to 255 (what most tools read).
enum class PlyColorType { Float, UChar };

// Text of a status code; codes outside the table give "MSH_PLY: Unknown error.".
const char* plyStatusMessage(int code);

// What a read tells beside its status code.
struct PlyReadNotes {
  // Header lines that were skipped because they start with no keyword, as "line <n>: <text>".
  std::vector<std::string> skippedHeaderLines;
  // After a failure, the record at fault when the reader can name it (e.g. a face of two indices).
  std::string failure;
};

// Parses a whole PLY file held in memory. On success fills data (uvs, normals empty when the file has
// none) and returns kPlyOk; on failure returns the code and leaves data empty. Never allocates more than
// a small multiple of bytes.size(). Triangles come out as the faces give them; dropping degenerate ones
// and computing missing normals is left to completeMeshData (mesh/complete_mesh_data.h). With a
// progress observer, reports the fraction of the data parsed every few thousand records, and stops with
// kPlyCancelled (data empty, no failure note) when it says so.
int parsePly(std::string_view bytes, MeshData& data);
int parsePly(std::string_view bytes, MeshData& data, PlyReadNotes& notes, ProgressObserver* progress = nullptr);

// Reads the file into a buffer of its size and parses it. Only regular files are read: a folder, a device,
// a pipe or a file that cannot be opened gives kPlyFileNotOpen at once, with the file's name and the
// reason in the notes' failure. Prints a warning line per skipped header line, then the status text
// (followed by the notes' failure, if any) on its own line to standard output.
int loadPly(const std::string& path, MeshData& data);
int loadPly(const std::string& path, MeshData& data, PlyReadNotes& notes);

// The first half of loadPly, for a loader that reports its progress: reads the file as loadPly does into
// bytes (kPlyOk, or kPlyFileNotOpen with the reason in the notes' failure), and prints nothing. The read
// goes a few MiB at a time; with a progress observer, each piece reports the fraction read, and the
// read stops with kPlyCancelled (bytes empty) when the observer says so.
int readPlyFile(const std::string& path, std::string& bytes, PlyReadNotes& notes, ProgressObserver* progress = nullptr);
// The second half: parsePly of the bytes read from `path`, with the file's name in front of a failure's
// detail. Prints nothing.
int parsePlyFile(const std::string& path, std::string_view bytes, MeshData& data, PlyReadNotes& notes,
                 ProgressObserver* progress = nullptr);

// Prints the arrays as a PLY file into out. colors is empty or holds one colour (0..1 floats) per
// attribute index; as bytes, each is rounded to the nearest 255th, outside values clamped. Returns
// kPlyCountMismatch, leaving out empty, when the array lengths disagree.
int formatPly(const MeshArrays& arrays, const std::vector<glm::vec3>& colors, PlyEncoding encoding, std::string& out,
              PlyColorType colorType = PlyColorType::Float);

// Writes ASCII, or binary little endian when binary is set. The file is written beside the target under
// a temporary name and renamed over it only once complete, so a failure leaves any previous file intact
// and no temporary behind. A symbolic link is saved through, to the file it leads to, and stays a link;
// a replaced file keeps its permission bits. A missing folder, a target that is a folder or a file that
// may not be written, and I/O failures give kPlyFileNotOpen. Prints the status text on its own line to
// standard output.
int savePly(const std::string& path, const MeshArrays& arrays, const std::vector<glm::vec3>& colors, bool binary,
            PlyColorType colorType = PlyColorType::Float);
