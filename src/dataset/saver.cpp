#include "dataset/saver.h"

#include "dataset/session.h"

namespace kov {

void saveDataFile(Session&) {}

}  // namespace kov
