#include "dataset/loader.h"

#include "dataset/session.h"

namespace kov {

void loadDataFile(Session&, LoadMode) {}

}  // namespace kov
