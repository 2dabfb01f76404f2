/*
 * Maps a PLY status code to fixed message text by using the code as an index into a table. The
 * table's order must therefore follow the codes' numeric values, with the no-error text at index
 * 0.
 */
#include <array>

#include "mesh/ply.h"

const char* plyStatusMessage(int code) {
  // The 28 entries cover codes 0 through 27. A new code needs its text at the matching position
  // here, or it falls to the unknown text below.
  static constexpr std::array<const char*, 28> kMessages = {
      "MSH_PLY: No errors.",
      "MSH_PLY: Invalid PLY file.",
      "MSH_PLY: Invalid PLY file: Invalid format in ply file.",
      "MSH_PLY: Could not open file.",
      "MSH_PLY: File was not open. Please open file first.",
      "MSH_PLY: Invalid PLY file: Could not parse line in a header.",
      "MSH_PLY: Invalid PLY file: Format of ply command is invalid.",
      "MSH_PLY: Invalid PLY file: Format of element command is invalid.",
      "MSH_PLY: Invalid PLY file: Format of property command is invalid.",
      "MSH_PLY: Could not find requested element in the input ply file.",
      "MSH_PLY: Could not find requested property in the input ply file.",
      "MSH_PLY: Error reading binary file.",
      "MSH_PLY: Number of requested elements does not match the descriptor.",
      "MSH_PLY: Invalid PLY file: Unrecognized command in a ply file.",
      "MSH_PLY: There is no requests for data to be read or writen. Aborting operation.",
      "MSH_PLY: Invalid descriptor: Desciptor pointer is NULL.",
      "MSH_PLY: Invalid descriptor: Element name pointer is NULL.",
      "MSH_PLY: Invalid descriptor: Property names pointer is NULL.",
      "MSH_PLY: Invalid descriptor: One of the property names is NULL.",
      "MSH_PLY: Invalid descriptor: Number of requested properties is zero or less than zero.",
      "MSH_PLY: Invalid descriptor: Data pointer is NULL.",
      "MSH_PLY: Invalid descriptor: Data Count pointer is NULL.",
      "MSH_PLY: Invalid descriptor: Incorrect data type.",
      "MSH_PLY: Invalid descriptor: Incorrect list type. List type cannot be float or double.",
      "MSH_PLY: Error reading ASCII PLY file.",
      "MSH_PLY: Reached EOF when reading ASCII PLY file.",
      "MSH_PLY: When write file, the required property not found in the input file",
      "MSH_PLY: Reading was cancelled.",
  };
  // Negative codes, and codes at or past the table's size, get the generic text instead of
  // indexing out of bounds.
  if (code < 0 || code >= static_cast<int>(kMessages.size())) {
    return "MSH_PLY: Unknown error.";
  }
  // The bounds test above makes the cast to size_t lossless.
  return kMessages[static_cast<std::size_t>(code)];
}
