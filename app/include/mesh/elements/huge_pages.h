// Sizing the large arrays of a mesh build on huge pages where the system offers them: a million-vertex
// mesh touches some 400 MB of fresh memory, and faulting it in 4 KiB pages took about a third of the
// build. Only a hint; without transparent huge pages nothing changes.
#pragma once

#include <cstddef>
#include <vector>

// Asks that the memory [data, data + bytes) be backed by huge pages once touched (the whole 2 MiB pages
// inside it). Call before the first write.
void preferHugePages(void* data, std::size_t bytes);

// array.resize(size), with the new storage on huge pages when it is large.
template <class T>
void resizeOnHugePages(std::vector<T>& array, std::size_t size) {
  if (size > array.capacity()) {
    array.reserve(size);
    preferHugePages(array.data() + array.size(), (size - array.size()) * sizeof(T));
  }
  array.resize(size);
}
