#include "dataset/raw_entry.h"

#include "dataset/session.h"

namespace kov {

void enterRawData(Session&) {}

}  // namespace kov
