/*
 * Wraps the generated entries and the linked blob in one shared table; the blob's size is the
 * distance between its two symbols.
 */
#include "main/resources.h"

extern "C" const uint8_t jx_resource_blob[];
extern "C" const uint8_t jx_resource_blob_end[];

namespace juxtra::resources {

const Table& Table::compiled_in() {
  static const Table table(kEntries, kEntryCount, jx_resource_blob,
                           static_cast<size_t>(jx_resource_blob_end - jx_resource_blob));
  return table;
}

}  // namespace juxtra::resources
