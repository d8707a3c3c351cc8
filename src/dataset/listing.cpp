#include "dataset/listing.h"

#include "dataset/session.h"

namespace kov {

void listData(Session&) {}

}  // namespace kov
