#include "dataset/editor.h"

#include "dataset/session.h"

namespace kov {

void editData(Session&) {}

}  // namespace kov
