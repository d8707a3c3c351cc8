#pragma once
// The blocks of failing places of the program's top (see shell/failing_places.h).
#include "shell/failing_places.h"

namespace kov::places {

constexpr int printScreen = 500;
constexpr int batchReport = 5000;  // kov --report

}  // namespace kov::places
