// dataFolder: where the program's own files (the icon, the preset petals) are, whatever folder it was
// started from.
#pragma once

#include <filesystem>

// The first folder of these that exists: "data" beside the running executable (a copied or installed
// program carries its data along), then the checkout's "data" the program was built from, then "data"
// in the working directory. The last one is returned even when missing, so that messages name a path.
std::filesystem::path dataFolder();
